; environ: an MS-DOS program for the tests. It writes each string of its environment block
; to its standard output, each followed by CR LF, and exits with 0.
        org     100h

start:
        mov     ds, [2Ch]               ; the environment's segment, from the PSP
        xor     si, si
.string:
        cmp     byte [si], 0
        je      .done
        mov     dx, si
.find:  lodsb
        test    al, al
        jnz     .find
        mov     cx, si
        sub     cx, dx
        dec     cx
        mov     ah, 40h
        mov     bx, 1
        int     21h
        push    ds
        push    cs
        pop     ds
        mov     ah, 40h
        mov     cx, 2
        mov     dx, line_end
        int     21h
        pop     ds
        jmp     .string
.done:  mov     ax, 4C00h
        int     21h

line_end        db      13, 10
