; INTRO.EXE: fades the VGA palette to black, sets 80x25 colour text mode, hands the screen
; stream to DOS for standard output and exits with return code 0.
;
; Assembled with nasm -f bin; this file writes the MZ header itself. The image after the header
; is, in this order: the code segment, the stack segment and the data segment holding the
; stream. The data segment comes last so that a longer stream changes only the header's two
; file-size fields; nothing else in the file depends on the stream's length.

        cpu     8086

HEADER_PARAGRAPHS equ 2         ; 28 bytes of header fields and one relocation, padded
STACK_SIZE        equ 512       ; bytes; room for the BIOS and DOS calls and whatever hooks them
PARAGRAPH         equ 16
PAGE_SIZE         equ 512       ; the MZ header counts the file in 512-byte pages

VIDEO_SERVICE     equ 10h
SET_MODE_3        equ 0003h     ; AH = 00h set video mode, AL = 03h 80x25 colour text
DOS_SERVICE       equ 21h
DISPLAY_STRING    equ 09h       ; AH = 09h write DS:DX up to the end mark to standard output
EXIT_OK           equ 4C00h     ; AH = 4Ch terminate, AL = 00h return code

; Sizes of the parts; each is a whole number of paragraphs except the data segment.
code_size         equ code_end - code_start
data_size         equ data_end - data_start
code_paragraphs   equ code_size / PARAGRAPH
stack_paragraph   equ code_paragraphs                         ; relative to the load segment
data_paragraph    equ code_paragraphs + STACK_SIZE / PARAGRAPH
file_size         equ HEADER_PARAGRAPHS * PARAGRAPH + code_size + STACK_SIZE + data_size

;----------------------------------------------------------------------------------------------
section mzheader start=0 vstart=0
mz_header:
        db      'MZ'
        dw      file_size % PAGE_SIZE                   ; bytes in the last page (0: full)
        dw      (file_size + PAGE_SIZE - 1) / PAGE_SIZE ; pages in the file
        dw      1                                       ; relocation entries
        dw      HEADER_PARAGRAPHS
        dw      0                                       ; extra paragraphs needed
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
section stack follows=code vstart=0 align=16
        times   STACK_SIZE db 0

;----------------------------------------------------------------------------------------------
section data follows=stack vstart=0 align=16
data_start:
%include "stream/stream.asm"
data_end:
