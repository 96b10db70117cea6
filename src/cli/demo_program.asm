; The demo game's program: what DOSBox runs when a level of the demo game is tested.
;
; It reads ZARBO.SAV as the game does (level = word 30 * 9 + word 48, difficulty = word 66,
; save name = 26 bytes at 84), finds that level in ZARBO.DAT, draws it in VGA mode 13h (one
; pixel across and two down per cell, each cell in the colour of the middle pixel of its tile,
; with the archive's palette), prints the level number, difficulty and save name, and writes
; TESTRUN.TXT: the level, the difficulty, the save name, the start position and the Adler-32
; checksum of the level's cell sections (the three layers and the function codes, as read). It then waits for a key,
; but no more than about three seconds, and ends.
;
; A flat DOS program (nasm -f bin): DOS runs a file without the "MZ" signature as a .COM
; program whatever its name. The layout table is filled in by make-demo, which knows where
; it put the palette, the tilesets and the levels.

        cpu     386
        bits    16
        org     100h

        jmp     start
        nop

; --- the archive layout, written by make-demo -------------------------------------------------
layout:
        db      'ZMLAYOUT'
paletteOffset:  dd 0
levelBase:      dd 0
levelCount:     dw 0
tilesetOffset:  times 16 dd 0
tilesetSize:    times 16 dd 0
levelTileset:   times 64 db 0

ChunkBytes      equ 8000
TileBufferSeg   equ 1000h           ; paragraphs above our own segment
LayerBufferSeg  equ 2000h

start:
        mov     ax, cs
        add     ax, TileBufferSeg
        mov     [tileSeg], ax
        mov     ax, cs
        add     ax, LayerBufferSeg
        mov     [layerSeg], ax

        ; A report of an earlier run must not pass for this one's.
        mov     dx, reportName
        mov     ah, 41h
        int     21h

        ; --- the save file --------------------------------------------------------------------
        mov     dx, saveName
        call    openRead
        jc      near failSave
        mov     bx, ax
        mov     dx, saveBuffer
        mov     cx, 110
        mov     ah, 3Fh
        int     21h
        pushf
        push    ax
        mov     ah, 3Eh
        int     21h
        pop     ax
        popf
        jc      near failSave
        cmp     ax, 110
        jb      near failSave
        mov     ax, [saveBuffer + 30]
        mov     bx, 9
        mul     bx
        jc      near failLevel               ; beyond 16 bits: no level of any archive
        add     ax, [saveBuffer + 48]
        jc      near failLevel
        mov     [level], ax
        mov     ax, [saveBuffer + 66]
        mov     [difficulty], ax
        mov     byte [saveBuffer + 84 + 26], 0  ; the name ends at its field's end at the latest
        mov     ax, [level]
        cmp     ax, [levelCount]
        jae     near failLevel

        ; --- the archive: palette, tileset, cells ---------------------------------------------
        mov     dx, archiveName
        call    openRead
        jc      near failArchive
        mov     [archive], ax

        mov     eax, [paletteOffset]
        call    seek
        mov     dx, palette
        mov     cx, 768
        call    readArchive

        ; The level's tileset, decoded into its own segment.
        mov     bx, [level]
        movzx   bx, byte [levelTileset + bx]
        shl     bx, 2
        mov     eax, [tilesetOffset + bx]
        add     eax, 128                     ; past the tileset's header
        call    seek
        mov     eax, [tilesetSize + bx]
        sub     eax, 128
        mov     [rleLeft], eax
        call    decodeTileset

        ; The archive keeps each section of all levels together: section s of level L lies at
        ; levelBase + levelCount * (sizes of the sections before s) + L * (size of s).
        ; The header (section 0, 8 bytes) gives the start position.
        movzx   eax, word [level]
        shl     eax, 3
        add     eax, [levelBase]
        call    seek
        mov     dx, header
        mov     cx, 8
        call    readArchive

        ; The cell sections 9 to 12 in turn: all checksummed, the background and foreground
        ; layers kept for the picture.
        mov     dword [adlerA], 1
        mov     dword [adlerB], 0
        xor     di, di                       ; where the next kept byte goes
        mov     byte [keep], 1
        mov     ebx, 15158
        mov     ecx, 14400
        call    cellSection
        mov     ebx, 15158 + 14400
        mov     ecx, 14400
        call    cellSection
        mov     byte [keep], 0
        mov     ebx, 15158 + 2 * 14400
        mov     ecx, 14400
        call    cellSection
        mov     ebx, 15158 + 3 * 14400
        mov     ecx, 28800
        call    cellSection
        mov     bx, [archive]
        mov     ah, 3Eh
        int     21h

        ; --- the picture ----------------------------------------------------------------------
        mov     ax, 0013h
        int     10h
        mov     dx, 3C8h
        xor     al, al
        out     dx, al
        inc     dx
        mov     si, palette
        mov     cx, 768
        rep     outsb

        push    es
        mov     ax, 0A000h
        mov     es, ax
        xor     bx, bx                       ; cell y
.row:
        xor     cx, cx                       ; cell x
.cell:
        ; tile = foreground unless 255, else background; 255 draws black
        push    ds
        mov     ds, [cs:layerSeg]
        mov     ax, bx
        mov     dx, 240
        mul     dx
        add     ax, cx
        mov     si, ax
        mov     al, [si + 14400]
        cmp     al, 255
        jne     .tile
        mov     al, [si]
.tile:
        pop     ds
        cmp     al, 255
        je      .black
        call    tileColour
        jmp     .plot
.black:
        xor     al, al
.plot:
        push    ax
        mov     ax, bx
        shl     ax, 1
        add     ax, 8
        mov     dx, 320
        mul     dx
        add     ax, cx
        add     ax, 40
        mov     di, ax
        pop     ax
        mov     [es:di], al
        mov     [es:di + 320], al
        inc     cx
        cmp     cx, 240
        jb      .cell
        inc     bx
        cmp     bx, 60
        jb      .row
        pop     es

        ; --- what was asked for, on the screen and in TESTRUN.TXT -----------------------------
        mov     di, line
        mov     si, textLevel
        call    appendText
        mov     ax, [level]
        call    appendDecimal
        mov     si, textDifficulty
        call    appendText
        mov     ax, [difficulty]
        call    appendDecimal
        mov     byte [di], 0
        mov     dx, 1105h                    ; row 17, column 5
        call    printAt
        mov     di, line
        mov     si, textSave
        call    appendText
        mov     si, saveBuffer + 84
        call    appendText
        mov     byte [di], 0
        mov     dx, 1305h
        call    printAt

        mov     di, report
        mov     si, keyLevel
        call    appendText
        mov     ax, [level]
        call    appendDecimal
        mov     si, keyDifficulty
        call    appendText
        mov     ax, [difficulty]
        call    appendDecimal
        mov     si, keySave
        call    appendText
        mov     si, saveBuffer + 84
        call    appendText
        mov     si, keyStart
        call    appendText
        mov     ax, [header + 2]
        call    appendDecimal
        mov     byte [di], ','
        inc     di
        mov     ax, [header + 4]
        call    appendDecimal
        mov     si, keyChecksum
        call    appendText
        mov     eax, [adlerB]
        shl     eax, 16
        or      eax, [adlerA]
        call    appendHex32
        mov     si, lineEnd
        call    appendText
        mov     dx, reportName
        xor     cx, cx
        mov     ah, 3Ch
        int     21h
        jc      .wait
        mov     bx, ax
        mov     cx, di
        sub     cx, report
        mov     dx, report
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h

        ; --- a key, or about three seconds of the timer ---------------------------------------
.wait:
        push    es
        mov     ax, 40h
        mov     es, ax
        mov     ebx, [es:6Ch]
.poll:
        mov     ah, 01h
        int     16h
        jnz     .key
        mov     eax, [es:6Ch]
        sub     eax, ebx
        cmp     eax, 55
        jb      .poll
        jmp     .done
.key:
        xor     ah, ah
        int     16h
.done:
        pop     es
        mov     ax, 0003h
        int     10h
        mov     ax, 4C00h
        int     21h

failSave:
        mov     dx, noSave
        jmp     fail
failLevel:
        mov     dx, noLevel
        jmp     fail
failArchive:
        mov     dx, noArchive
fail:
        mov     ah, 09h
        int     21h
        mov     ax, 4C01h
        int     21h

; --- helpers ------------------------------------------------------------------------------------

; Opens DS:DX for reading: AX = handle, carry on failure.
openRead:
        mov     ax, 3D00h
        int     21h
        ret

; Moves the archive to offset EAX.
seek:
        push    bx
        mov     dx, ax
        shr     eax, 16
        mov     cx, ax
        mov     bx, [archive]
        mov     ax, 4200h
        int     21h
        pop     bx
        ret

; Reads CX bytes of the archive to DS:DX; a short read ends the program.
readArchive:
        push    bx
        push    cx
        mov     bx, [archive]
        mov     ah, 3Fh
        int     21h
        pop     cx
        pop     bx
        jc      failArchive
        cmp     ax, cx
        jne     failArchive
        ret

; Reads one section of the level (EBX = the bytes of the sections before it, ECX = its size)
; into the checksum, and with [keep] set also to layerSeg at DI.
cellSection:
        movzx   eax, word [levelCount]
        mul     ebx
        mov     esi, eax
        movzx   eax, word [level]
        mul     ecx
        add     eax, esi
        add     eax, [levelBase]
        push    ecx
        call    seek
        pop     ecx
        mov     [sectionLeft], ecx
.more:
        mov     eax, [sectionLeft]
        or      eax, eax
        jz      .end
        call    readChunk
        push    cx
        mov     si, chunk
        call    adler
        pop     cx
        cmp     byte [keep], 0
        je      .counted
        push    es
        push    cx
        mov     es, [layerSeg]
        mov     si, chunk
        rep     movsb
        pop     cx
        pop     es
.counted:
        movzx   ecx, cx
        sub     [sectionLeft], ecx
        jmp     .more
.end:
        ret

; Reads the next piece of a stretch of the archive with EAX bytes left: at most ChunkBytes of
; them into chunk, CX = how many.
readChunk:
        mov     cx, ChunkBytes
        cmp     eax, ChunkBytes
        jae     .full
        mov     cx, ax
.full:
        mov     dx, chunk
        jmp     readArchive

; Adds CX bytes at DS:SI to the Adler-32 sums.
adler:
        push    di
        mov     edi, [adlerA]
        mov     edx, [adlerB]
.byte:
        movzx   eax, byte [si]
        inc     si
        add     edi, eax
        cmp     edi, 65521
        jb      .a
        sub     edi, 65521
.a:
        add     edx, edi
        cmp     edx, 65521
        jb      .b
        sub     edx, 65521
.b:
        loop    .byte
        mov     [adlerA], edi
        mov     [adlerB], edx
        pop     di
        ret

; The next byte of the tileset's run-length data in AL; carry when there is none.
nextRleByte:
        push    cx
        push    dx
        cmp     dword [rleLeft], 0
        je      .none
        mov     si, [rlePos]
        cmp     si, [rleEnd]
        jb      .have
        mov     eax, [rleLeft]
        call    readChunk
        mov     word [rlePos], chunk
        mov     si, chunk
        add     cx, chunk
        mov     [rleEnd], cx
.have:
        mov     al, [si]
        inc     word [rlePos]
        dec     dword [rleLeft]
        pop     dx
        pop     cx
        clc
        ret
.none:
        pop     dx
        pop     cx
        stc
        ret

; Decodes the tileset (a byte of 192 or more counts a run of the next byte) into tileSeg.
decodeTileset:
        mov     word [rlePos], 0
        mov     word [rleEnd], 0
        push    es
        mov     es, [tileSeg]
        xor     di, di
.next:
        cmp     di, 64000
        jae     .end
        call    nextRleByte
        jc      .end
        mov     cx, 1
        cmp     al, 192
        jb      .put
        and     al, 63
        movzx   cx, al
        call    nextRleByte
        jc      .end
.put:
        jcxz    .next
.pixel:
        cmp     di, 64000
        jae     .end
        stosb
        loop    .pixel
        jmp     .next
.end:
        pop     es
        ret

; AL = tile number: AL = the palette index of the middle pixel of that tile.
tileColour:
        push    bx
        push    cx
        push    dx
        movzx   ax, al
        mov     bl, 20
        div     bl                           ; AL = tile row, AH = tile column
        movzx   cx, ah
        movzx   ax, al
        shl     ax, 4
        add     ax, 8
        mov     dx, 320
        mul     dx
        shl     cx, 4
        add     ax, cx
        add     ax, 8
        mov     si, ax
        push    ds
        mov     ds, [cs:tileSeg]
        mov     al, [si]
        pop     ds
        pop     dx
        pop     cx
        pop     bx
        ret

; Copies the zero-terminated text at DS:SI to DS:DI, leaving DI at its end.
appendText:
        lodsb
        or      al, al
        jz      .end
        mov     [di], al
        inc     di
        jmp     appendText
.end:
        ret

; AX in decimal at DI.
appendDecimal:
        mov     bx, 10
        xor     cx, cx
.divide:
        xor     dx, dx
        div     bx
        push    dx
        inc     cx
        or      ax, ax
        jnz     .divide
.digit:
        pop     ax
        add     al, '0'
        mov     [di], al
        inc     di
        loop    .digit
        ret

; EAX as eight hexadecimal digits at DI.
appendHex32:
        mov     cx, 8
.digit:
        rol     eax, 4
        mov     bl, al
        and     bl, 15
        add     bl, '0'
        cmp     bl, '9'
        jbe     .put
        add     bl, 'A' - '9' - 1
.put:
        mov     [di], bl
        inc     di
        loop    .digit
        ret

; Prints the text at line (zero-terminated) at row DH, column DL in white.
printAt:
        mov     ah, 02h
        xor     bh, bh
        int     10h
        mov     si, line
.char:
        lodsb
        or      al, al
        jz      .end
        mov     ah, 0Eh
        xor     bh, bh
        mov     bl, 15
        int     10h
        jmp     .char
.end:
        ret

; --- data ---------------------------------------------------------------------------------------
saveName        db 'ZARBO.SAV', 0
archiveName     db 'ZARBO.DAT', 0
reportName      db 'TESTRUN.TXT', 0
textLevel       db 'Level ', 0
textDifficulty  db '   Difficulty ', 0
textSave        db 'Save name ', 0
keyLevel        db 'LEVEL=', 0
keyDifficulty   db 13, 10, 'DIFFICULTY=', 0
keySave         db 13, 10, 'SAVE=', 0
keyStart        db 13, 10, 'START=', 0
keyChecksum     db 13, 10, 'CHECKSUM=', 0
lineEnd         db 13, 10, 0
noSave          db 'Cannot read ZARBO.SAV', 13, 10, '$'
noLevel         db 'ZARBO.SAV names a level this archive does not hold', 13, 10, '$'
noArchive       db 'Cannot read ZARBO.DAT', 13, 10, '$'

        align   4
tileSeg         dw 0
layerSeg        dw 0
archive         dw 0
level           dw 0
difficulty      dw 0
rlePos          dw 0
rleEnd          dw 0
rleLeft         dd 0
sectionLeft     dd 0
keep            db 0
adlerA          dd 0
adlerB          dd 0

; Buffers past the end of the file: only their addresses are in it.
        absolute $
saveBuffer      resb 112
header          resb 8
palette         resb 768
line            resb 80
report          resb 200
chunk           resb ChunkBytes
