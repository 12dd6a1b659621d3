; mvlaunch: runs one MS-DOS program for mvcommand and carries out its exit code.
; Its command tail names a request file that mvcommand wrote:
;   the program's path, ASCIIZ
;   the program's command tail: a count byte, that many bytes, CR
;   the path of the result file to write, ASCIIZ
;   the path of a file for the program's standard output, ASCIIZ (empty: the screen)
; The result file gets three bytes: 'R', the exit code and the termination type when the
; program ran, or 'F', the DOS error code and 0 when it could not be started.
        cpu     8086
        org     100h

request_size    equ     512
no_handle       equ     0FFFFh

start:
        mov     sp, stack_top
        mov     word [output_handle], no_handle
        ; Keep only our own memory, so that the program can be loaded in the rest.
        mov     bx, image_end + 15
        mov     cl, 4
        shr     bx, cl
        mov     ah, 4Ah
        int     21h

        ; Our own command tail, without blanks around it, is the request file's path.
        mov     si, 81h
.skip_blank:
        lodsb
        cmp     al, ' '
        je      .skip_blank
        cmp     al, 9
        je      .skip_blank
        lea     dx, [si-1]
.find_end:
        cmp     al, ' '
        jbe     .path_end
        lodsb
        jmp     .find_end
.path_end:
        mov     byte [si-1], 0

        mov     ax, 3D00h               ; open for reading
        int     21h
        jc      no_request
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, request_size
        mov     dx, request
        int     21h
        pushf
        mov     ah, 3Eh
        int     21h
        popf
        jc      no_request

        ; Find the command tail after the program's path, and the result path after it.
        mov     di, request
        mov     cx, request_size
        xor     al, al
        repne   scasb
        mov     [tail_pointer], di
        mov     al, [di]
        xor     ah, ah
        add     di, ax
        add     di, 2
        mov     [result_pointer], di

        ; Standard output into the output file, when the request names one.
        mov     cx, request_size
        xor     al, al
        repne   scasb
        cmp     byte [di], 0
        je      .screen_output
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, di
        int     21h
        jc      no_request
        mov     [output_handle], ax
        mov     bx, 1
        mov     ah, 45h                 ; keep a copy of standard output
        int     21h
        mov     [saved_output], ax
        mov     bx, [output_handle]
        mov     cx, 1
        mov     ah, 46h                 ; handle 1 is the output file now
        int     21h
.screen_output:

        ; The two default FCBs from the first two words of the tail, as COMMAND.COM does.
        mov     si, [tail_pointer]
        inc     si
        mov     di, fcb1
        mov     ax, 2901h
        int     21h
        mov     di, fcb2
        mov     ax, 2901h
        int     21h

        mov     ax, [tail_pointer]
        mov     [parameters.tail], ax
        mov     [parameters.tail + 2], cs
        mov     [parameters.fcb1 + 2], cs
        mov     [parameters.fcb2 + 2], cs

        mov     [saved_sp], sp
        mov     dx, request             ; the program's path
        mov     bx, parameters
        mov     ax, 4B00h
        int     21h
        ; DOS 2 keeps only CS:IP across EXEC: restore the stack before anything else.
        ; (mov changes no flags, so the carry still says whether it started.)
        cli
        mov     bx, cs
        mov     ss, bx
        mov     sp, [cs:saved_sp]
        sti
        mov     ds, bx
        mov     es, bx
        jc      .not_started
        mov     ah, 4Dh
        int     21h
        mov     byte [result], 'R'
        mov     [result + 1], ax
        jmp     write_result
.not_started:
        mov     byte [result], 'F'
        mov     [result + 1], al
        mov     byte [result + 2], 0

write_result:
        mov     bx, [output_handle]
        cmp     bx, no_handle
        je      .write
        mov     ah, 3Eh
        int     21h
        mov     bx, [saved_output]
        mov     cx, 1
        mov     ah, 46h                 ; standard output back
        int     21h
        mov     bx, [saved_output]
        mov     ah, 3Eh
        int     21h
.write:
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, [result_pointer]
        int     21h
        jc      no_request
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 3
        mov     dx, result
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h

no_request:
        mov     ax, 4CFFh
        int     21h

parameters:
.environment    dw      0               ; the program inherits our environment
.tail           dw      0, 0
.fcb1           dw      fcb1, 0
.fcb2           dw      fcb2, 0

        section .bss
bss_start:
saved_sp        resw    1
tail_pointer    resw    1
result_pointer  resw    1
output_handle   resw    1
saved_output    resw    1
result          resb    3
fcb1            resb    37
fcb2            resb    37
request         resb    request_size + 2
                resb    512
stack_top:
image_end:
