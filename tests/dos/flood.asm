; flood: an MS-DOS program for the tests and benchmarks. It writes BLOCKS blocks (8192
; unless defined) of 32 KiB of text lines to its standard output, 256 MiB by default, and
; exits with 0.
%ifndef BLOCKS
%define BLOCKS 8192
%endif
        org     100h

block   equ     32768

start:
        mov     di, buffer
        mov     cx, block / 64
.line:  push    cx
        mov     cx, 62
        mov     al, 'x'
        rep     stosb
        mov     ax, 0A0Dh
        stosw
        pop     cx
        loop    .line
        mov     si, BLOCKS
.write: mov     ah, 40h
        mov     bx, 1
        mov     cx, block
        mov     dx, buffer
        int     21h
        jc      .done
        dec     si
        jnz     .write
.done:  mov     ax, 4C00h
        int     21h

buffer:
