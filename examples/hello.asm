; Hello for the Commodore Plus/4 and C16.
; Load with LOAD "HELLO.PRG",8,1 (or drag into an emulator) and RUN:
; the BASIC line 10 SYS4109 starts the machine code, which prints a
; greeting through the kernal's character output routine.

CHROUT  equ $ffd2

        org $0fff
        dw  $1001           ; load address, the first two bytes of a .PRG

; 10 SYS4109
        dw  basend          ; link to the next BASIC line
        dw  10              ; line number
        db  $9e, "4109", 0  ; SYS token, address in decimal, end of line
basend  dw  0               ; end of the BASIC program

start   ldx #0              ; start = $100d = 4109
loop    lda text,x
        beq done
        jsr CHROUT
        inx
        bne loop
done    rts

text    db  "HELLO, PLUS/4!", 13, 0
