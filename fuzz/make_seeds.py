#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/ from the list of server objects and
client statements (a Markdown file: statements in ``` blocks as quoted, "+"-joined pieces; procedures
as table rows "| P | `name` | ... | `PARAM` type; ... |").
    fuzz/make_seeds.py <server objects .md>
"""
import hashlib, os, re, sys

here = os.path.dirname(os.path.abspath(__file__))
text = open(sys.argv[1], encoding='utf-8').read()

def put(target, data):
    d = os.path.join(here, 'corpus', target)
    os.makedirs(d, exist_ok=True)
    b = data.encode('utf-8')
    with open(os.path.join(d, hashlib.sha1(b).hexdigest()[:16]), 'wb') as f:
        f.write(b)

statements = []
for block in re.findall(r'```\n(.*?)```', text, re.S):
    pieces = re.findall(r'"((?:[^"\\]|\\.)*)"', block)
    if pieces:
        statements.append(''.join(pieces))
for s in statements:
    put('tsql_translator', s)

typed = {'int': 'i7', 'flag': 'i1', 'real': 'd12.5', 'date': 's2026-12-13', 'datetime': 's2026-12-13 10:00:00'}
for row in re.findall(r'^\| P \| `(\w+)` \|[^|]*\|([^|]*)\|', text, re.M):
    name, params = row
    names, values = [], []
    for m in re.finditer(r'`([A-Za-z_0-9]+)`\s*(\w+)?', params):
        names.append(m.group(1))
        values.append('%s=%s' % (m.group(1), typed.get(m.group(2) or '', 's' + m.group(1).lower())))
    args = ','.join(':' + n for n in names)
    put('tsql_translator', 'EXEC %s %s' % (name, args))
    put('exec_binding', '%s %s\n%s' % (name, args, '\n'.join(values)))

for s in ['12', '-3.125', '0,5', '1e3', '999999999999', '0.0000001', '19.99|3', '100|0', '2.675|-1.5']:
    put('decimal', s)
for s in ['\x01\x00\x00\x00\x01\x00\x00\x0012', '\x05\x00\x00\x00\x0c\x00\x00\x0010', '\x00\x00\x00\x00\x00\x00\x00\x001.200']:
    put('quantity_check', s)
for s in ['\x01123456.78', '\x000.5', '\x02999999999999999', '\x011e15']:
    put('amount_words', s)
for s in ['tF0iHbkNJ8jq', 'Ae7yTef9', 'ş']:
    put('text_codec', s)
for s in ['Database|Host|srv\n[Database]\nHost=old\n', 'Connect|Port|1433\n[Connect]\r\nHost=abc\r\n; note\n', 'A|b|c\n']:
    put('ini_reader', s)
print('%d statements' % len(statements))
