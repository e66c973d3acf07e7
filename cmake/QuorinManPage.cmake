# Writes a man page from a program's own --help and a page template, so that the options, the
# commands and the exit codes in the manual are always the ones the program prints: the help
# text is their one source, the template holds only the prose around them.
#
#   cmake -DPROGRAM=path/to/quorin -DNAME=quorin -DVERSION=7.34 -DTEMPLATE=quorin.1.in
#         -DOUTPUT=quorin.1 -P QuorinManPage.cmake
#
# The template is roff with three placeholders:
#   @SYNOPSIS@     the usage lines of the help ("usage: ..." and lines that start with NAME)
#   @HELP@         the rest of the help: paragraphs, "Heading:" lines, option and command lists
#   @EXIT_STATUS@  the "Exit codes: 0 ...; 1 ...; ..." paragraph, one entry per code
# and @VERSION@ and @DATADIR@ (-DDATADIR=..., the installed data folder). A heading that names options, arguments or commands becomes a section of its
# own (.SH), any other heading a subsection (.SS) of the section in which @HELP@ stands.
#
# How the help is read:
#   "  -x, --long ARG   text"   an option or argument (two blanks or more before its text);
#                               deeper lines that follow continue the text
#   "  name usage" followed by a deeper line: a tagged entry (a command and its summary)
#   anything else               running text; a blank line ends a paragraph

cmake_minimum_required(VERSION 3.25)

foreach(var IN ITEMS PROGRAM NAME VERSION TEMPLATE OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "QuorinManPage.cmake: -D${var}=... is required")
    endif()
endforeach()

# The window programs answer --help without a display; the offscreen platform keeps a build
# machine's display out of it all the same.
set(ENV{QT_QPA_PLATFORM} offscreen)
# A sanitizer build must not append its leak report to the help.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${PROGRAM}" --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0 OR help STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help failed (${status}): ${errors}")
endif()

# CMake lists are split at ';' and kept together by '[' ']': stand-ins for the three keep the
# lines apart until the end.
string(ASCII 1 SEMI)
string(ASCII 2 LBRACKET)
string(ASCII 3 RBRACKET)
string(REPLACE ";" "${SEMI}" help "${help}")
string(REPLACE "[" "${LBRACKET}" help "${help}")
string(REPLACE "]" "${RBRACKET}" help "${help}")
string(REPLACE "\r" "" help "${help}")
string(REGEX REPLACE "\n+$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")

# Text for roff: a backslash is \e, a minus \-, and a line may not begin with a control character.
function(roff_text out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    # Options in bold where they stand in running text, as in other manuals.
    string(REGEX REPLACE "(^|[ ,(|${LBRACKET}])(\\\\-(\\\\-)?[A-Za-z0-9][A-Za-z0-9\\\\-]*)"
                         "\\1\\\\fB\\2\\\\fR" text "${text}")
    if(text MATCHES "^[.']")
        set(text "\\&${text}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(indent_of out line)
    set(n 0)
    if(line MATCHES "^( +)")
        string(LENGTH "${CMAKE_MATCH_1}" n)
    endif()
    set(${out} ${n} PARENT_SCOPE)
endfunction()

set(synopsis "")
set(body "")
set(exit_text "")
set(paragraph "")       # running text being gathered
set(in_exit FALSE)      # gathering the "Exit codes:" paragraph
set(entry_open FALSE)   # the last thing written was a tagged entry, deeper lines continue it
set(entry_indent 0)

macro(flush_paragraph)
    if(NOT paragraph STREQUAL "")
        string(STRIP "${paragraph}" paragraph)
        if(in_exit)
            string(APPEND exit_text " ${paragraph}")
        else()
            roff_text(text "${paragraph}")
            string(APPEND body ".PP\n${text}\n")
        endif()
    endif()
    set(paragraph "")
    set(in_exit FALSE)
endmacro()

list(LENGTH lines count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last})
    list(GET lines ${i} line)
    math(EXPR next_i "${i} + 1")
    set(next "")
    if(next_i LESS count)
        list(GET lines ${next_i} next)
    endif()
    indent_of(indent "${line}")
    indent_of(next_indent "${next}")
    string(STRIP "${line}" stripped)

    if(stripped STREQUAL "")
        flush_paragraph()
        set(entry_open FALSE)
    elseif(line MATCHES "^[Uu]sage: *([^ ]+)(.*)$")
        # The program may print the path it was started by; the manual names the program.
        set(usage "${NAME}${CMAKE_MATCH_2}")
        roff_text(text "${usage}")
        string(APPEND synopsis "${text}\n.br\n")
    elseif(indent GREATER 0 AND stripped MATCHES "^${NAME} " AND paragraph STREQUAL "")
        roff_text(text "${stripped}")
        string(APPEND synopsis "${text}\n.br\n")
    elseif(indent EQUAL 0 AND stripped MATCHES "^Exit codes?:(.*)$")
        flush_paragraph()
        set(in_exit TRUE)
        set(paragraph "${CMAKE_MATCH_1}")
    elseif(indent EQUAL 0 AND stripped MATCHES "^([A-Z][^.]*):$")
        flush_paragraph()
        set(entry_open FALSE)
        set(heading "${CMAKE_MATCH_1}")
        string(REPLACE "${SEMI}" ";" heading "${heading}")
        string(REPLACE "${LBRACKET}" "[" heading "${heading}")
        string(REPLACE "${RBRACKET}" "]" heading "${heading}")
        if(heading MATCHES "([Oo]ptions|[Aa]rguments|[Cc]ommands)$")
            string(TOUPPER "${heading}" heading)
            string(APPEND body ".SH \"${heading}\"\n")
        else()
            string(APPEND body ".SS \"${heading}\"\n")
        endif()
    elseif(indent GREATER 0 AND stripped MATCHES "^([-a-z][^ ]*( [^ ]+)*)  +([^ ].*)$")
        # An option or an argument, and its text.
        flush_paragraph()
        roff_text(tag "${CMAKE_MATCH_1}")
        roff_text(text "${CMAKE_MATCH_3}")
        string(APPEND body ".TP\n${tag}\n${text}\n")
        set(entry_open TRUE)
        set(entry_indent ${indent})
    elseif(entry_open AND indent GREATER entry_indent)
        # The text of an entry, continued.
        roff_text(text "${stripped}")
        string(APPEND body "${text}\n")
    elseif(indent GREATER 0 AND paragraph STREQUAL "" AND next_indent GREATER indent)
        # A tagged entry: the tag alone on its line, its text on the deeper lines below.
        flush_paragraph()
        if(stripped MATCHES "^([^ ]+)(.*)$")
            roff_text(name "${CMAKE_MATCH_1}")
            roff_text(rest "${CMAKE_MATCH_2}")
            string(APPEND body ".TP\n\\fB${name}\\fR${rest}\n")
        endif()
        set(entry_open TRUE)
        set(entry_indent ${indent})
    else()
        set(entry_open FALSE)
        string(APPEND paragraph " ${stripped}")
    endif()
endforeach()
flush_paragraph()

# "0 done; 1 the device failed; ..." -> one entry per code.
set(exit_status "")
string(STRIP "${exit_text}" exit_text)
if(NOT exit_text STREQUAL "")
    string(REGEX REPLACE "${SEMI} *([0-9]+ )" "\n\\1" exit_text "${exit_text}")
    string(REGEX REPLACE "[.${SEMI}]$" "" exit_text "${exit_text}")
    string(REPLACE ";" "${SEMI}" exit_text "${exit_text}")
    string(REPLACE "\n" ";" codes "${exit_text}")
    foreach(code IN LISTS codes)
        if(code MATCHES "^([0-9]+) +(.*)$")
            roff_text(text "${CMAKE_MATCH_2}")
            string(APPEND exit_status ".TP\n.B ${CMAKE_MATCH_1}\n${text}\n")
        endif()
    endforeach()
endif()
if(exit_status STREQUAL "")
    message(FATAL_ERROR "${PROGRAM} --help names no exit codes (\"Exit codes: 0 ...; 1 ...\")")
endif()

file(READ "${TEMPLATE}" page)
string(REPLACE "@SYNOPSIS@\n" "${synopsis}" page "${page}")
string(REPLACE "@HELP@\n" "${body}" page "${page}")
string(REPLACE "@EXIT_STATUS@\n" "${exit_status}" page "${page}")
string(REPLACE "@VERSION@" "${VERSION}" page "${page}")
string(REPLACE "@DATADIR@" "${DATADIR}" page "${page}")
string(REPLACE "${SEMI}" ";" page "${page}")
string(REPLACE "${LBRACKET}" "[" page "${page}")
string(REPLACE "${RBRACKET}" "]" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
