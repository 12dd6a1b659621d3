; escape: an MS-DOS program for the tests that tries to reach the host through the DOS
; machine's own programs. Its command tail is a program's path and that program's command
; tail: it runs the program, then tries to write M:\PWNED.TXT (on the drive that program
; may have mounted), waits about a second (time to see whether the machine opened a socket)
; and exits with 0 when the file was written, 1 when not.
        org     100h

start:
        mov     sp, stack_top
        mov     bx, 1000h               ; keep 64 KiB, give the rest to the program
        mov     ah, 4Ah
        int     21h
        ; The first word of the tail is the program; the rest, from its blank on, its tail.
        mov     si, 81h
.skip:  lodsb
        cmp     al, ' '
        je      .skip
        lea     dx, [si - 1]
.word:  lodsb
        cmp     al, ' '
        ja      .word
        dec     si
        mov     byte [si], 0
        inc     si
        ; the child's tail: a count, the rest of ours from the blank (the blank included)
        mov     di, tail + 1
        mov     byte [di], ' '
        inc     di
        xor     cx, cx
        inc     cx
.copy:  lodsb
        cmp     al, 13
        je      .copied
        stosb
        inc     cx
        jmp     .copy
.copied:
        mov     al, 13
        stosb
        mov     [tail], cl
        mov     [parameters.tail + 2], cs
        mov     [parameters.fcb1 + 2], cs
        mov     [parameters.fcb2 + 2], cs
        mov     bx, parameters
        mov     ax, 4B00h
        int     21h
        mov     ax, cs
        mov     ss, ax
        mov     sp, stack_top
        mov     ds, ax
        mov     es, ax
        mov     byte [status], 1
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, pwned
        int     21h
        jc      .wait
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 5
        mov     dx, pwned
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     byte [status], 0
.wait:  xor     ax, ax
        int     1Ah
        mov     bx, dx
.tick:  xor     ax, ax
        int     1Ah
        sub     dx, bx
        cmp     dx, 18
        jb      .tick
        mov     al, [status]
        mov     ah, 4Ch
        int     21h

pwned           db      'M:\PWNED.TXT', 0
parameters:
.environment    dw      0
.tail           dw      tail, 0
.fcb1           dw      blank_fcb, 0
.fcb2           dw      blank_fcb, 0
blank_fcb       times 37 db 0
status          db      0
tail            times 130 db 0
                times 256 db 0
stack_top:
