; loop: a CPU-bound MS-DOS program for the DOS machine benchmark: 500 times 65535 turns of
; LOOP, then exit with 0.
        org     100h

        mov     si, 500
.outer: mov     cx, 0FFFFh
.inner: loop    .inner
        dec     si
        jnz     .outer
        mov     ax, 4C00h
        int     21h
