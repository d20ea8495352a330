#!/usr/bin/env python3
"""Numbers, dates and symbols before and after the Mandarin front end: each case of
the numbersAndSymbols table in tests/core/mandarin/tst_mandarinfrontend.cpp is right
when espeak-ng's phonemes of what the voice gets equal those of the written-out
Chinese.   usage: mandarin_numbers_accuracy.py PREPARE_TOOL"""
import re, subprocess, sys

tool = sys.argv[1]
source = open('tests/core/mandarin/tst_mandarinfrontend.cpp', encoding='utf8').read()
table = source[source.index('::numbersAndSymbols_data'):source.index('::numbersAndSymbols()')]
cases = re.findall(r'newRow\("([^"]+)"\) << u"([^"]*)"_qs << u"([^"]*)"_qs', table)

def phonemes(text):
    return subprocess.run(['espeak-ng', '-v', 'cmn-latn-pinyin', '-x', '-q', text], capture_output=True, text=True).stdout.split()

prepared = subprocess.run([tool], input=''.join(c[1] + '\n' for c in cases), capture_output=True, text=True).stdout.split('\n')
before = after = 0
for (name, text, expected), ready in zip(cases, prepared):
    want = phonemes(expected)
    before += phonemes(text) == want
    after += phonemes(ready) == want
print(f'{len(cases)} cases right: before {before}, after {after}')
