; INTRO.EXE: fades the VGA palette to black, sets 80x25 colour text mode, hands the screen
; stream to DOS for standard output and exits with return code 0.
;
; Assembled with nasm -f bin; this file writes the MZ header itself. The file after the header
; holds the code segment and then the data segment with the stream, nothing else: the stack
; takes no room in the file. It lies past the data segment's full 64 KiB, and the header's
; minimum allocation asks DOS for the memory up to its top. The data segment comes last so
; that a longer stream changes only the header's file-size and allocation fields; nothing
; else in the file depends on the stream's length.

        cpu     8086

HEADER_PARAGRAPHS equ 2         ; 28 bytes of header fields and one relocation, padded
STACK_SIZE        equ 512       ; bytes; room for the BIOS and DOS calls and whatever hooks them
PARAGRAPH         equ 16
SEGMENT_PARAGRAPHS equ 1000h    ; 64 KiB: the most the stream and its end mark may fill
PAGE_SIZE         equ 512       ; the MZ header counts the file in 512-byte pages

VIDEO_SERVICE     equ 10h
SET_MODE_3        equ 0003h     ; AH = 00h set video mode, AL = 03h 80x25 colour text
DOS_SERVICE       equ 21h
DISPLAY_STRING    equ 09h       ; AH = 09h write DS:DX up to the end mark to standard output
EXIT_OK           equ 4C00h     ; AH = 4Ch terminate, AL = 00h return code

; Where the parts lie, in paragraphs from the load segment. The code is padded to a whole
; paragraph so that the stream starts at offset 0 of its own segment.
code_paragraphs   equ (code_end - code_start) / PARAGRAPH
data_paragraph    equ code_paragraphs
stack_paragraph   equ data_paragraph + SEGMENT_PARAGRAPHS
memory_paragraphs equ stack_paragraph + STACK_SIZE / PARAGRAPH   ; all the program needs

; DOS rounds the load module up to whole paragraphs and adds the minimum allocation.
image_size        equ code_end - code_start + data_end - data_start
image_paragraphs  equ (image_size + PARAGRAPH - 1) / PARAGRAPH
file_size         equ HEADER_PARAGRAPHS * PARAGRAPH + image_size

;----------------------------------------------------------------------------------------------
section mzheader start=0 vstart=0
mz_header:
        db      'MZ'
        dw      file_size % PAGE_SIZE                   ; bytes in the last page (0: full)
        dw      (file_size + PAGE_SIZE - 1) / PAGE_SIZE ; pages in the file
        dw      1                                       ; relocation entries
        dw      HEADER_PARAGRAPHS
        dw      memory_paragraphs - image_paragraphs    ; extra paragraphs needed: the stack
        dw      0FFFFh                                  ; extra paragraphs wanted
        dw      stack_paragraph                         ; SS, relative to the load segment
        dw      STACK_SIZE                              ; SP
        dw      0                                       ; checksum, unused
        dw      start                                   ; IP
        dw      0                                       ; CS, relative to the load segment
        dw      relocation_table - mz_header
        dw      0                                       ; overlay number
relocation_table:
        dw      data_segment_fixup, 0                   ; offset, segment
        times   HEADER_PARAGRAPHS * PARAGRAPH - ($ - $$) db 0

;----------------------------------------------------------------------------------------------
section code follows=mzheader vstart=0 align=16
code_start:

; start: the whole program, entered by DOS with DS = ES = PSP.
; Takes: nothing. Does not return.
start:
        call    fade_palette

        mov     ax, SET_MODE_3          ; clears the screen and reloads the default palette
        int     VIDEO_SERVICE

        mov     ax, data_paragraph      ; DOS adds the load segment (relocation entry)
data_segment_fixup equ $ - 2
        mov     ds, ax
        xor     dx, dx                  ; DS:DX = the stream's first byte
        mov     ah, DISPLAY_STRING
        int     DOS_SERVICE

        mov     ax, EXIT_OK
        int     DOS_SERVICE

%include "fade/fade.asm"

        align   PARAGRAPH, db 0
code_end:

;----------------------------------------------------------------------------------------------
section data follows=code vstart=0 align=16
data_start:
%include "stream/stream.asm"
data_end:
