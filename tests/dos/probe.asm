; probe: an MS-DOS program for the tests. It writes PROBE.TXT in its current directory:
; its command tail in brackets, then its current drive and directory; it writes "probe ran"
; and CR LF to its standard output; and it exits with EXIT_CODE (42 unless defined).
; Assembled as PROBE.COM, and with -DMZ as PROBE.EXE.
%ifndef EXIT_CODE
%define EXIT_CODE 42
%endif

%ifdef MZ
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
%else
        org     100h
%endif

start:
        push    cs
        pop     ds                      ; our data; ES stays the PSP
        mov     ah, 3Ch
        xor     cx, cx
        mov     dx, file_name
        int     21h
        jc      failed
        mov     bx, ax
        mov     di, buffer
        mov     byte [di], '['
        inc     di
        mov     cl, [es:80h]
        xor     ch, ch
        mov     si, 81h
.copy:  jcxz    .copied
        mov     al, [es:si]
        mov     [di], al
        inc     si
        inc     di
        dec     cx
        jmp     .copy
.copied:
        mov     byte [di], ']'
        mov     ah, 19h
        int     21h
        add     al, 'A'
        mov     [di + 1], al
        mov     byte [di + 2], ':'
        mov     byte [di + 3], '\'
        add     di, 4
        mov     si, di
        mov     ah, 47h
        xor     dl, dl
        int     21h
.end:   cmp     byte [di], 0
        je      .done
        inc     di
        jmp     .end
.done:  mov     cx, di
        sub     cx, buffer
        mov     dx, buffer
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     bx, 1
        mov     cx, ran_length
        mov     dx, ran
        mov     ah, 40h
        int     21h
        mov     ax, 4C00h + EXIT_CODE
        int     21h
failed: mov     ax, 4C01h
        int     21h

file_name       db      'PROBE.TXT', 0
ran             db      'probe ran', 13, 10
ran_length      equ     $ - ran
buffer:
program_end:
%ifdef MZ
image_size      equ     32 + program_end - start
%endif
