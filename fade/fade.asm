; Palette fade: darkens every VGA DAC entry by one step per pass until the display is black.
; The DAC is read and written back entry by entry; no copy of the palette is kept.

FADE_PASSES      equ 64        ; passes over the whole palette
DAC_ENTRIES      equ 256       ; entries per pass, visited from 255 down to 0
FADE_DELAY_COUNT equ 4000      ; iterations of the empty countdown after each pass

DAC_READ_INDEX   equ 03C7h     ; entry number to read next
DAC_WRITE_INDEX  equ 03C8h     ; entry number to write next; DAC_DATA - 1, so DX steps by one
DAC_DATA         equ 03C9h     ; red, green, blue in three successive accesses

; darken REG8: subtracts 1 from a colour component unless it is already 0.
%macro darken 1
        test    %1, %1
        jz      %%done
        dec     %1
%%done:
%endmacro

; fade_palette: runs all 64 passes, each followed by the countdown delay.
; Takes: nothing. Changes: AX, BX, CX, DX, SI, flags; every DAC entry.
fade_palette:
        mov     si, FADE_PASSES         ; SI = passes left
.pass:
        mov     bx, DAC_ENTRIES         ; BX = entries left; after the DEC, the entry number
.entry:
        dec     bx

        mov     dx, DAC_READ_INDEX      ; select the entry for reading
        mov     al, bl
        out     dx, al
        mov     dx, DAC_DATA            ; CL, CH, AH = red, green, blue
        in      al, dx
        mov     cl, al
        in      al, dx
        mov     ch, al
        in      al, dx
        mov     ah, al

        darken  cl
        darken  ch
        darken  ah

        dec     dx                      ; DX = DAC_WRITE_INDEX: select the same entry
        mov     al, bl                  ; for writing
        out     dx, al
        inc     dx                      ; DX = DAC_DATA
        mov     al, cl
        out     dx, al
        mov     al, ch
        out     dx, al
        mov     al, ah
        out     dx, al

        test    bx, bx                  ; entry 0 is the last of the pass
        jnz     .entry

        mov     cx, FADE_DELAY_COUNT    ; busy-wait; its length follows the processor's speed
.delay:
        loop    .delay

        dec     si
        jnz     .pass
        ret
