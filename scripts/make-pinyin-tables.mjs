// Converts two MIT-licensed npm packages into the pinyin tables of the Mandarin
// text front end (run once; the output is committed):
//   npm pack pinyin-pro@3.29.4 pinyin@4.0.0 && unpack both
//   node scripts/make-pinyin-tables.mjs <pinyin-pro package dir> <pinyin package dir> <out dir>
// Words come from pinyin-pro's word dictionaries and pinyin's phrase dictionary
// (words whose reading needs the word), characters from pinyin's character dictionary (every CJK block, first
// reading = the most common). Readings are written with tone numbers, 5 = neutral;
// the sandhi of 一 and 不 that pinyin-pro writes into its words is undone, because
// the front end applies it itself.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [proDir, pinyinDir, outDir] = process.argv.slice(2);
if (!outDir) {
    console.error('usage: make-pinyin-tables.mjs PINYIN_PRO_DIR PINYIN_DIR OUT_DIR');
    process.exit(2);
}

const marks = {
    ā: ['a', 1], á: ['a', 2], ǎ: ['a', 3], à: ['a', 4], ē: ['e', 1], é: ['e', 2], ě: ['e', 3], è: ['e', 4],
    ī: ['i', 1], í: ['i', 2], ǐ: ['i', 3], ì: ['i', 4], ō: ['o', 1], ó: ['o', 2], ǒ: ['o', 3], ò: ['o', 4],
    ū: ['u', 1], ú: ['u', 2], ǔ: ['u', 3], ù: ['u', 4], ǖ: ['v', 1], ǘ: ['v', 2], ǚ: ['v', 3], ǜ: ['v', 4],
    ü: ['v', 0], ń: ['n', 2], ň: ['n', 3], ǹ: ['n', 4], ḿ: ['m', 2], 'ê̄': ['e', 1],
};

// "háng" -> "hang2"; null for anything that is not one syllable of pinyin.
function numbered(syllable) {
    let tone = 5;
    let plain = '';
    for (const ch of syllable.normalize('NFC')) {
        const m = marks[ch];
        if (m) {
            plain += m[0];
            if (m[1]) tone = m[1];
        } else {
            plain += ch;
        }
    }
    return /^[a-z]+$/.test(plain) ? plain + tone : null;
}

const words = new Map();
for (const n of [2, 3, 4, 5]) {
    const mod = await import(pathToFileURL(path.join(proDir, 'dist/esm/data', `dict${n}.mjs`)).href);
    for (const [word, reading] of Object.entries(mod.default)) {
        const chars = [...word];
        const syllables = reading.trim().split(/\s+/).map(numbered);
        if (syllables.length !== chars.length || syllables.includes(null) || !/^\p{Script=Han}+$/u.test(word))
            continue;
        chars.forEach((c, i) => {
            if (c === '一') syllables[i] = 'yi1';
            if (c === '不') syllables[i] = 'bu4';
        });
        words.set(word, syllables.join(' '));
    }
}

const source = fs.readFileSync(path.join(pinyinDir, 'lib/cjs/pinyin.js'), 'utf8');
// pinyin's phrase dictionary covers many more words; pinyin-pro's reading wins
// where both have one. The first reading of each syllable is the usual one.
for (const m of source.matchAll(/^    "(\p{Script=Han}{2,})": (\[\[.*\]\]),?$/gmu)) {
    if (words.has(m[1]))
        continue;
    const syllables = JSON.parse(m[2]).map((options) => numbered(options[0]));
    if (syllables.length !== [...m[1]].length || syllables.includes(null))
        continue;
    [...m[1]].forEach((c, i) => {
        if (c === '一') syllables[i] = 'yi1';
        if (c === '不') syllables[i] = 'bu4';
    });
    words.set(m[1], syllables.join(' '));
}

const chars = new Map();
for (const m of source.matchAll(/^dict\[0x([0-9a-f]+)\] = "([^"]+)";/gm)) {
    const first = numbered(m[2].split(',')[0].trim());
    if (first)
        chars.set(String.fromCodePoint(parseInt(m[1], 16)), first);
}

const sorted = (map) => [...map.entries()].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([k, v]) => `${k} ${v}\n`).join('');
fs.writeFileSync(path.join(outDir, 'pinyin-words.txt'), sorted(words));
fs.writeFileSync(path.join(outDir, 'pinyin-chars.txt'), sorted(chars));
console.log(`${words.size} words, ${chars.size} characters`);
