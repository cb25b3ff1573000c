@echo off
rem Cr‚‚ par l'‚quipe … Qu‚bec
echo ÉÍÍ»
set NOM=fran‡ais
