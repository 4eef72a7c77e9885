#!/bin/sh
# The golden files of the plain-text export tests, made from one UTF-8 text (CR line ends) with
# glibc iconv; the Mac Hebrew bytes are written by hand (iconv has no Mac Hebrew).
set -e
cd "$(dirname "$0")"
printf 'Caf\303\251 \342\200\234na\303\257ve\342\200\235 \342\200\223 5 \342\202\254*1*\r\t\342\200\242item\r\r*1*Note\r' > sample.utf8.txt
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE sample.utf8.txt; } > sample.utf16le.txt
iconv -f UTF-8 -t CP1252 sample.utf8.txt | sed 's/\r/\r\n/g' > sample.cp1252.txt
iconv -f UTF-8 -t MACINTOSH sample.utf8.txt > sample.macroman.txt
# "A (1)" left to right, then the right-to-left paragraph "שלום, עולם!": its comma, space and
# exclamation mark take the right-to-left codes.
printf 'A (1)\r\371\354\345\355\254\240\362\345\354\355\241\r' > hebrew.machebrew.txt
