; HELLO.EXE, the MS-DOS program in hello.lzh (assemble: nasm -f bin -o HELLO.EXE hello.asm).
; It writes HELLO.TXT in its current directory: a greeting, its command line and its
; current directory; then it ends with exit code 7, which the batch file sees as ERRORLEVEL.
        section header start=0
        db      'MZ'
        dw      image_size % 512        ; bytes in the last page
        dw      (image_size + 511) / 512
        dw      0                       ; relocations
        dw      2                       ; header paragraphs
        dw      1000h                   ; extra paragraphs: the buffer and the stack
        dw      0FFFFh
        dw      0                       ; SS
        dw      0FFFEh                  ; SP
        dw      0                       ; checksum
        dw      0                       ; IP
        dw      0                       ; CS
        dw      1Ch                     ; relocation table
        dw      0                       ; overlay
        times   32 - ($ - $$) db 0
        section program follows=header vstart=0

start:
        push    cs
        pop     ds                      ; our data; ES is the PSP
        mov     di, buffer
        mov     si, greeting
        call    append
        mov     cl, [es:80h]            ; the command tail: a count, then the bytes
        xor     ch, ch
        mov     si, 81h
.tail:  jcxz    .tail_done
        mov     al, [es:si]
        mov     [di], al
        inc     si
        inc     di
        dec     cx
        jmp     .tail
.tail_done:
        mov     si, directory_text
        call    append
        mov     ah, 19h                 ; the current drive
        int     21h
        add     al, 'A'
        mov     [di], al
        mov     byte [di + 1], ':'
        mov     byte [di + 2], '\'
        add     di, 3
        mov     si, di
        mov     ah, 47h                 ; its current directory, ASCIIZ at DS:SI
        xor     dl, dl
        int     21h
.find_end:
        cmp     byte [di], 0
        je      .line_end
        inc     di
        jmp     .find_end
.line_end:
        mov     word [di], 0A0Dh
        add     di, 2

        mov     ah, 3Ch                 ; create HELLO.TXT
        xor     cx, cx
        mov     dx, file_name
        int     21h
        jc      failed
        mov     bx, ax
        mov     cx, di
        sub     cx, buffer
        mov     dx, buffer
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C07h
        int     21h
failed: mov     ax, 4C01h
        int     21h

; Copies the ASCIIZ text at SI to DI, without its zero.
append: lodsb
        or      al, al
        jz      .done
        mov     [di], al
        inc     di
        jmp     append
.done:  ret

file_name       db      'HELLO.TXT', 0
greeting        db      'Hello from HELLO.EXE, an MS-DOS program in the DOS machine.', 13, 10
                db      'My command line:', 0
directory_text  db      13, 10, 'My current directory: ', 0
buffer:
program_end:
image_size      equ     32 + program_end - start
