; keywait: an MS-DOS program for the tests that waits for a key through the BIOS keyboard,
; then exits with 0.
        org     100h
        xor     ax, ax
        int     16h
        mov     ax, 4C00h
        int     21h
