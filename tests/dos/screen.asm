; screen: an MS-DOS program for the tests. It writes "through the BIOS" with the BIOS's
; teletype call, "into video memory" straight into the text page at row 3, column 10, and
; "to standard output" through DOS, then exits with 0. With -DGRAPHICS it switches to the
; 320x200 graphics mode 13h first and writes nothing.
        org     100h

start:
%ifdef GRAPHICS
        mov     ax, 0013h
        int     10h
%else
        mov     si, bios_text
.bios:  lodsb
        test    al, al
        jz      .video
        mov     ah, 0Eh
        xor     bx, bx
        int     10h
        jmp     .bios
.video: mov     ax, 0B800h
        mov     es, ax
        mov     di, (3 * 80 + 10) * 2
        mov     si, video_text
        mov     ah, 07h
.copy:  lodsb
        test    al, al
        jz      .dos
        stosw
        jmp     .copy
.dos:   mov     ah, 40h
        mov     bx, 1
        mov     cx, dos_length
        mov     dx, dos_text
        int     21h
%endif
        mov     ax, 4C00h
        int     21h

bios_text       db      'through the BIOS', 0
video_text      db      'into video memory ', 0C9h, 0CDh, 0BBh, 0
dos_text        db      'to standard output', 13, 10
dos_length      equ     $ - dos_text
