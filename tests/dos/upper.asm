; upper: an MS-DOS program for the tests. It copies its standard input to its standard
; output with the letters a to z upper-cased, until the end of the input, and exits with 5.
        org     100h

block   equ     512

start:
.read:  mov     ah, 3Fh
        xor     bx, bx
        mov     cx, block
        mov     dx, buffer
        int     21h
        jc      .done
        test    ax, ax
        jz      .done
        mov     cx, ax
        mov     si, buffer
.upper: cmp     byte [si], 'a'
        jb      .next
        cmp     byte [si], 'z'
        ja      .next
        sub     byte [si], 20h
.next:  inc     si
        loop    .upper
        mov     cx, ax
        mov     ah, 40h
        mov     bx, 1
        mov     dx, buffer
        int     21h
        jmp     .read
.done:  mov     ax, 4C05h
        int     21h

buffer:
