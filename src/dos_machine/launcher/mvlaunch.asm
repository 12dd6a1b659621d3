; mvlaunch: runs one MS-DOS program for mvcommand and carries out its exit code.
; Its command tail names a request file that mvcommand wrote, of these fields:
;   the program's path, ASCIIZ
;   the program's command tail: a count byte, that many bytes, CR
;   the path of the result file to write, ASCIIZ
;   the path of a file for the program's standard output, ASCIIZ (empty: the screen)
;   the path of a file for its standard input, ASCIIZ (empty: the machine's own)
;   the path of a file for the text screen it leaves, ASCIIZ (empty: none)
;   the path of its environment block (NAME=value, zero bytes between, two at the end),
;   ASCIIZ (empty: ours)
; The result file gets three bytes: 'S', 0, 0 as soon as the request is read, then 'R', the
; exit code and the termination type when the program ran, or 'F', the DOS error code and 0
; when it could not be started. The screen file gets the video mode, the columns, the rows
; less one and a zero, then in a text mode the page's characters and attributes.
        cpu     8086
        org     100h

request_size    equ     512
largest_environment equ 32768
bios_data       equ     40h
bios_mode       equ     49h
bios_columns    equ     4Ah
bios_page_start equ     4Eh
bios_last_row   equ     84h

start:
        mov     sp, stack_top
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

        ; The fields after the program's path.
        mov     di, request
        call    skip_field
        mov     [tail_pointer], di
        mov     al, [di]
        xor     ah, ah
        add     di, ax
        add     di, 2
        mov     [result_pointer], di
        call    skip_field
        mov     [output_pointer], di
        call    skip_field
        mov     [input_pointer], di
        call    skip_field
        mov     [screen_pointer], di
        call    skip_field
        mov     [environment_pointer], di

        ; The result file says from now on that we ran.
        mov     byte [result], 'S'
        mov     word [result + 1], 0
        call    write_result
        jc      no_request

        ; Text mode 3, which also clears the screen of what the machine showed before.
        mov     ax, 0003h
        int     10h

        ; Standard output into the output file, standard input from the input file.
        mov     dx, [output_pointer]
        mov     bx, dx
        cmp     byte [bx], 0
        je      .screen_output
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        jc      not_started
        mov     cx, 1
        call    make_standard_handle
.screen_output:
        mov     dx, [input_pointer]
        mov     bx, dx
        cmp     byte [bx], 0
        je      .own_input
        mov     ax, 3D00h
        int     21h
        jc      not_started
        xor     cx, cx
        call    make_standard_handle
.own_input:

        ; The environment block, read into memory of its own.
        mov     dx, [environment_pointer]
        mov     bx, dx
        cmp     byte [bx], 0
        je      .own_environment
        call    read_environment
        jc      not_started
        mov     [parameters.environment], ax
.own_environment:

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
        jc      not_started
        mov     ah, 4Dh
        int     21h
        mov     byte [result], 'R'
        mov     [result + 1], ax
        call    write_screen
        jmp     finish

not_started:
        mov     byte [result], 'F'
        mov     [result + 1], al
        mov     byte [result + 2], 0

finish:
        call    write_result
        mov     ax, 4C00h
        int     21h

no_request:
        mov     ax, 4CFFh
        int     21h

; DI after the ASCIIZ field it points to.
skip_field:
        mov     cx, request_size
        xor     al, al
        repne   scasb
        ret

; The open handle AX becomes standard handle CX (0 or 1), and is closed itself.
make_standard_handle:
        mov     bx, ax
        mov     ah, 46h
        int     21h
        mov     ah, 3Eh
        int     21h
        ret

; Writes the three result bytes into the result file. Carry set when it failed.
write_result:
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, [result_pointer]
        int     21h
        jc      .done
        mov     bx, ax
        mov     ah, 40h
        mov     cx, 3
        mov     dx, result
        int     21h
        mov     ah, 3Eh
        int     21h
        clc
.done:
        ret

; Reads the file DX names into a memory block of its own: its segment in AX, or carry set
; and the DOS error code in AL.
read_environment:
        mov     ax, 3D00h
        int     21h
        jc      .done
        mov     bx, ax
        mov     ax, 4202h               ; its size: the end's position
        xor     cx, cx
        xor     dx, dx
        int     21h
        jc      .close
        test    dx, dx
        jnz     .too_large
        cmp     ax, largest_environment
        ja      .too_large
        mov     [environment_size], ax
        mov     ax, 4200h
        xor     cx, cx
        xor     dx, dx
        int     21h
        jc      .close
        push    bx
        mov     bx, [environment_size]
        add     bx, 15
        mov     cl, 4
        shr     bx, cl
        mov     ah, 48h
        int     21h
        pop     bx
        jc      .close
        mov     [environment_segment], ax
        push    ds
        mov     cx, [environment_size]
        mov     ds, ax
        xor     dx, dx
        mov     ah, 3Fh
        int     21h
        pop     ds
        jc      .close
        mov     ah, 3Eh
        int     21h
        mov     ax, [environment_segment]
        clc
        ret
.too_large:
        mov     ax, 10                  ; bad environment
        stc
.close:
        pushf
        push    ax
        mov     ah, 3Eh
        int     21h
        pop     ax
        popf
.done:
        ret

; Writes the screen file, when the request names one: the mode, the columns and the last
; row from the BIOS, then in a text mode the page itself.
write_screen:
        mov     dx, [screen_pointer]
        mov     bx, dx
        cmp     byte [bx], 0
        je      .done
        mov     ah, 3Ch
        xor     cx, cx
        int     21h
        jc      .done
        mov     bx, ax
        push    es
        mov     ax, bios_data
        mov     es, ax
        mov     al, [es:bios_mode]
        mov     [screen_header], al
        mov     al, [es:bios_columns]
        mov     [screen_header + 1], al
        mov     al, [es:bios_last_row]
        mov     [screen_header + 2], al
        mov     si, [es:bios_page_start]
        pop     es
        mov     ah, 40h
        mov     cx, 4
        mov     dx, screen_header
        int     21h
        ; Text modes only: 0 to 3 at B800h, 7 at B000h; the page's size in bytes is
        ; columns x rows x 2, at most 132 x 60 x 2.
        mov     al, [screen_header]
        mov     dx, 0B800h
        cmp     al, 3
        jbe     .text
        mov     dx, 0B000h
        cmp     al, 7
        jne     .close
.text:
        mov     al, [screen_header + 1]
        cmp     al, 132
        ja      .close
        mov     cl, [screen_header + 2]
        cmp     cl, 59
        ja      .close
        inc     cl
        mul     cl
        shl     ax, 1
        mov     cx, ax
        push    ds
        mov     ds, dx
        mov     dx, si
        mov     ah, 40h
        int     21h
        pop     ds
.close:
        mov     ah, 3Eh
        int     21h
.done:
        ret

parameters:
.environment    dw      0               ; 0: the program inherits our environment
.tail           dw      0, 0
.fcb1           dw      fcb1, 0
.fcb2           dw      fcb2, 0

        section .bss
bss_start:
saved_sp        resw    1
tail_pointer    resw    1
result_pointer  resw    1
output_pointer  resw    1
input_pointer   resw    1
screen_pointer  resw    1
environment_pointer resw 1
environment_size resw   1
environment_segment resw 1
result          resb    3
screen_header   resb    4
fcb1            resb    37
fcb2            resb    37
request         resb    request_size + 2
                resb    512
stack_top:
image_end:
