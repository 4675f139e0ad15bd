; The program's data segment: the screen stream at offset 0, directly followed by the end mark
; that stops DOS function 09h. The stream comes from the file named by STREAM_FILE (given on the
; nasm command line as -DSTREAM_FILE="path"); without it the stream is empty.

END_MARK equ '$'

%ifdef STREAM_FILE
        incbin  STREAM_FILE
%endif
        db      END_MARK
