# SPDX-License-Identifier: MIT
# bash completion for smc_convert: its commands, each command's options, the
# type codes (as `smc_convert formats` lists them), msb or lsb after
# --order (KEY=msb or KEY=lsb after read's and diff's --order), read's
# formats after --format, and file names after --output and for diff's
# dumps.

_smc_convert_types='fp1f fp2e fp3d fp4c fp5b fp6a fp79 fp88 fp97 fpa6 fpb5 fpc4 fpd3 fpe2 fpf1
sp0f sp1e sp2d sp3c sp4b sp5a sp69 sp78 sp87 sp96 spa5 spb4 spc3 spd2 spe1 spf0
ui8 ui16 ui32 si8 si16 si32 flag flt ioft'

# The argument of read's and diff's --order, KEY=msb or KEY=lsb, with the
# cursor on `cur` after `prev`.
_smc_convert_key_order() {
    local cur=$1 prev=$2
    if [[ $cur == = ]]; then
        COMPREPLY=(msb lsb) # just after KEY=, split off as a word of its own
    elif [[ $prev == = ]]; then
        COMPREPLY=($(compgen -W 'msb lsb' -- "$cur"))
    elif [[ $cur == *=* ]]; then
        # '=' is no word break here: KEY=msb is one word.
        COMPREPLY=($(compgen -P "${cur%%=*}=" -W 'msb lsb' -- "${cur#*=}"))
    elif ((${#cur} == 4)); then
        COMPREPLY=("$cur=msb" "$cur=lsb") # a whole key
    fi
}

_smc_convert() {
    # Word lists split at blanks only; bash 3.2 (macOS) has no mapfile.
    local IFS=$' \t\n'
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W 'decode encode read explain diff formats help --help -h --version' -- "$cur"))
        return
    fi

    local command=${COMP_WORDS[1]}
    # What the words between the command and the cursor leave: the cursor
    # in an --order's argument, the end of the options, a type given.
    # Options may follow the type; a word such as -10 is a value.
    local i=2 last order_pending=0 options_ended=0 type_given=0 operands=0
    while ((i < COMP_CWORD)); do
        if ((!options_ended)) && [[ ${COMP_WORDS[i]} == --* ]]; then
            case ${COMP_WORDS[i]} in
            --) options_ended=1 ;;
            --order)
                # Its argument is one word, or three where bash splits
                # KEY=lsb at the '=' (COMP_WORDBREAKS): KEY, =, lsb.
                last=$((i + 1))
                [[ ${COMP_WORDS[i + 2]-} == = ]] && last=$((i + 3))
                if ((last >= COMP_CWORD)); then
                    order_pending=1
                    break
                fi
                i=$last
                ;;
            esac
        else
            type_given=1
            ((operands += 1))
        fi
        ((i += 1))
    done

    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    case $command in
    decode | encode)
        if ((order_pending)); then
            COMPREPLY=($(compgen -W 'msb lsb' -- "$cur"))
        elif ((!options_ended)) && [[ $cur == --* || ($cur == -* && $type_given == 0) ]]; then
            local options='--bytes --order --help --'
            [[ $command == encode ]] && options='--bytes --clamp --order --help --'
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
        elif ((type_given)); then
            return # values or raw values, a negative one too: nothing to offer
        else
            COMPREPLY=($(compgen -W "$_smc_convert_types" -- "$cur"))
        fi
        ;;
    read)
        if ((order_pending)); then
            _smc_convert_key_order "$cur" "$prev"
        elif [[ $prev == --format ]]; then
            COMPREPLY=($(compgen -W 'text json csv prometheus' -- "$cur"))
        elif [[ $prev == --output ]]; then
            COMPREPLY=($(compgen -f -- "$cur"))
        elif ((!options_ended)) && [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W '--order --keep-going --format --json --output --help' -- "$cur"))
        fi
        ;;
    explain)
        if ((!options_ended)) && [[ $cur == --* ]]; then
            COMPREPLY=($(compgen -W '--json --help --' -- "$cur"))
        fi
        ;;
    diff)
        if ((order_pending)); then
            _smc_convert_key_order "$cur" "$prev"
        elif ((!options_ended)) && [[ $cur == --* ]]; then
            COMPREPLY=($(compgen -W '--json --order --help --' -- "$cur"))
        elif ((operands < 2)); then
            # OLD and NEW: files, - for standard input.
            compopt -o filenames 2>/dev/null # not in bash 3.2
            COMPREPLY=($(compgen -f -- "$cur"))
        fi
        ;;
    formats)
        if ((!options_ended)) && [[ $cur == --* ]]; then
            COMPREPLY=($(compgen -W '--help --' -- "$cur"))
        fi
        ;;
    esac
}
complete -F _smc_convert smc_convert
