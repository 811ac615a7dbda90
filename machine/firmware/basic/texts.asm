* Texts: the keywords in token order (the last character of each has bit 7
* set) and the messages.

KWTAB:
        FCC     "EN"
        FCB     'D'+$80
        FCC     "FO"
        FCB     'R'+$80
        FCC     "NEX"
        FCB     'T'+$80
        FCC     "DAT"
        FCB     'A'+$80
        FCC     "INPU"
        FCB     'T'+$80
        FCC     "DI"
        FCB     'M'+$80
        FCC     "REA"
        FCB     'D'+$80
        FCC     "LE"
        FCB     'T'+$80
        FCC     "GOT"
        FCB     'O'+$80
        FCC     "RU"
        FCB     'N'+$80
        FCC     "I"
        FCB     'F'+$80
        FCC     "RESTOR"
        FCB     'E'+$80
        FCC     "GOSU"
        FCB     'B'+$80
        FCC     "RETUR"
        FCB     'N'+$80
        FCC     "RE"
        FCB     'M'+$80
        FCC     "STO"
        FCB     'P'+$80
        FCC     "O"
        FCB     'N'+$80
        FCC     "DE"            ; (without FEAT_DEFFN a syntax error)
        FCB     'F'+$80
        FCC     "POK"
        FCB     'E'+$80
        FCC     "PRIN"
        FCB     'T'+$80
        FCC     "CON"
        FCB     'T'+$80
        FCC     "LIS"
        FCB     'T'+$80
        FCC     "CLEA"
        FCB     'R'+$80
        FCC     "NE"
        FCB     'W'+$80
        FCC     "CAL"
        FCB     'L'+$80
        FCC     "CL"
        FCB     'S'+$80
        IF      FEAT_EXTRA
        FCC     "GE"
        FCB     'T'+$80
        ELSE
        FCB     $80             ; not in this BASIC: matches nothing
        ENDIF
        FCC     "CSAV"
        FCB     'E'+$80
        FCC     "CLOA"
        FCB     'D'+$80
        IF      FEAT_EXTRA
        FCC     "TRO"
        FCB     'N'+$80
        ELSE
        FCB     $80             ; not in this BASIC: matches nothing
        ENDIF
        IF      FEAT_EXTRA
        FCC     "TROF"
        FCB     'F'+$80
        ELSE
        FCB     $80             ; not in this BASIC: matches nothing
        ENDIF
        IF      FEAT_EXTRA
        FCC     "AUT"
        FCB     'O'+$80
        ELSE
        FCB     $80             ; not in this BASIC: matches nothing
        ENDIF
        FCC     "TAB"
        FCB     '('+$80
        FCC     "T"
        FCB     'O'+$80
        FCC     "F"
        FCB     'N'+$80
        FCC     "SPC"
        FCB     '('+$80
        FCC     "THE"
        FCB     'N'+$80
        FCC     "NO"
        FCB     'T'+$80
        FCC     "STE"
        FCB     'P'+$80
        FCC     "AN"
        FCB     'D'+$80
        FCC     "O"
        FCB     'R'+$80
        FCC     "<"
        FCB     '='+$80
        FCC     ">"
        FCB     '='+$80
        FCC     "<"
        FCB     '>'+$80
        FCC     "SG"
        FCB     'N'+$80
        FCC     "IN"
        FCB     'T'+$80
        FCC     "AB"
        FCB     'S'+$80
        FCC     "SQ"
        FCB     'R'+$80
        FCC     "RN"
        FCB     'D'+$80
        FCC     "SI"            ; SIN, COS, TAN, ATN: keywords in every build
        FCB     'N'+$80         ; (a syntax error without FEAT_TRIG or FEAT_ATN),
        FCC     "CO"            ; so that a program that needs them fails at
        FCB     'S'+$80         ; once rather than reading an array SI
        FCC     "TA"
        FCB     'N'+$80
        FCC     "AT"
        FCB     'N'+$80
        IF      FEAT_EXPLOG
        FCC     "EX"
        FCB     'P'+$80
        FCC     "LO"
        FCB     'G'+$80
        ELSE
        FCB     $80,$80         ; EXP, LOG: not in this BASIC
        ENDIF
        FCC     "PEE"
        FCB     'K'+$80
        FCC     "FR"
        FCB     'E'+$80
        IF      FEAT_EXTRA
        FCC     "PO"
        FCB     'S'+$80
        ELSE
        FCB     $80             ; not in this BASIC: matches nothing
        ENDIF
        FCC     "LE"
        FCB     'N'+$80
        FCC     "AS"
        FCB     'C'+$80
        FCC     "VA"
        FCB     'L'+$80
        FCC     "STR"
        FCB     '$'+$80
        FCC     "CHR"
        FCB     '$'+$80
        FCC     "LEFT"
        FCB     '$'+$80
        FCC     "RIGHT"
        FCB     '$'+$80
        FCC     "MID"
        FCB     '$'+$80
* INKEY$, TI and RENUM are the last tokens: without them the table ends at
* MID$, as no keyword after them needs their places kept.
        IF      FEAT_EXTRA
        FCC     "INKEY"
        FCB     '$'+$80
        FCC     "T"
        FCB     'I'+$80
        FCC     "RENU"
        FCB     'M'+$80
        ENDIF
        FCB     0

        IF      LANG_FR
MSG_READY:
        FCC     "PRET"
        FCB     0
MSG_BREAK:
        FCC     "ARRET"
        FCB     0
MSG_INLINE:
        FCC     " EN LIGNE "
        FCB     0
MSG_REDO:
        FCC     "?RECOMMENCEZ"
        FCB     0
MSG_EXTRA:
        FCC     "?SURPLUS IGNORE"
        FCB     0
MSG_NOLINE:
        FCC     "?LIGNE INEXISTANTE "
        FCB     0

* The error messages one after the other, in the order of their codes
* (errors.inc): BASIC_ERROR counts its way to the one it prints.
ERRMSGS:
ER_1:
        FCC     "ERREUR DE SYNTAXE"
        FCB     0
ER_2:
        FCC     "NEXT SANS FOR"
        FCB     0
ER_3:
        FCC     "RETURN SANS GOSUB"
        FCB     0
ER_4:
        FCC     "PLUS DE DONNEES"
        FCB     0
ER_5:
        FCC     "QUANTITE ILLEGALE"
        FCB     0
ER_6:
        FCC     "DEPASSEMENT DE CAPACITE"
        FCB     0
ER_7:
        FCC     "MEMOIRE PLEINE"
        FCB     0
ER_8:
        FCC     "LIGNE INEXISTANTE"
        FCB     0
ER_9:
        FCC     "INDICE HORS LIMITES"
        FCB     0
ER_10:
        FCC     "TABLEAU DEJA DIMENSIONNE"
        FCB     0
ER_11:
        FCC     "DIVISION PAR ZERO"
        FCB     0
ER_12:
        FCC     "INTERDIT EN MODE DIRECT"
        FCB     0
ER_13:
        FCC     "TYPES INCOMPATIBLES"
        FCB     0
ER_14:
        FCC     "PLUS DE PLACE POUR LES CHAINES"
        FCB     0
ER_15:
        FCC     "CHAINE TROP LONGUE"
        FCB     0
ER_16:
        FCC     "FORMULE TROP COMPLEXE"
        FCB     0
ER_17:
        FCC     "CONTINUATION IMPOSSIBLE"
        FCB     0
ER_18:
        FCC     "FONCTION NON DEFINIE"
        FCB     0
ER_19:
        FCC     "ERREUR DE LECTURE CASSETTE"
        FCB     0
ER_20:
        FCC     "LIGNE TROP LONGUE"
        FCB     0
        ELSE
MSG_READY:
        FCC     "READY"
        FCB     0
MSG_BREAK:
        FCC     "BREAK"
        FCB     0
MSG_INLINE:
        FCC     " IN "
        FCB     0
MSG_REDO:
        FCC     "?REDO FROM START"
        FCB     0
MSG_EXTRA:
        FCC     "?EXTRA IGNORED"
        FCB     0
MSG_ERROR:
        FCC     " ERROR"
        FCB     0
        IF      FEAT_EXTRA
MSG_NOLINE:
        FCC     "?UNDEFINED LINE "
        FCB     0
        ENDIF

* English messages: "?", the error's two letters, " ERROR" (+ " IN n" in a
* program), as the 8 KiB BASICs of the time had them, in the order of their
* codes (errors.inc):
*   SN syntax, NF NEXT without FOR, RG RETURN without GOSUB, OD out of
*   data, FC illegal quantity (function call), OV overflow, OM out of memory,
*   US undefined line (statement), BS bad subscript, DD array dimensioned
*   twice, /0 division by zero, ID illegal direct, TM type mismatch, OS out
*   of string space, LS string too long, ST formula too complex (string
*   temporaries), CN can't continue, UF undefined function, TP tape, LL line
*   too long.
ERRMSGS:
        FCC     "SNNFRGODFCOVOMUSBSDD/0IDTMOSLSSTCNUFTPLL"
        ASSERT  *-ERRMSGS == 2*20, "two letters for each error code"
        ENDIF
