// Build step: compiles the pinyin word and character tables into the block the
// program reads in place, and writes a header naming the block's checksum.
#include "core/reading/mandarin/PinyinTableCompiler.h"

#include <QCryptographicHash>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

// Reads the whole file as UTF-8 and fails only when the file cannot be opened.
bool readText(const char *path, QString *text)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(file.readAll());
    return true;
}

bool writeFile(const char *path, const QByteArray &bytes)
{
    QFile file(QString::fromLocal8Bit(path));
    // Succeeds only if opening, writing every byte and flushing all work. Truncate discards the
    // file's earlier contents.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 marks wrong usage; 1 marks a file that could not be read or written.
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s WORDS.txt CHARACTERS.txt OUT.bin OUT-checksum.h\n", argv[0]);
        return 2;
    }
    QString words;
    QString characters;
    if (!readText(argv[1], &words) || !readText(argv[2], &characters)) {
        std::fprintf(stderr, "compile-pinyin-table: cannot read the tables\n");
        return 1;
    }
    const QByteArray block = vellora::compilePinyinTable(words, characters);
    // The hex SHA-256 of the block is 64 ASCII characters, which are placed between the quotes of
    // the define.
    const QByteArray checksum = QCryptographicHash::hash(block, QCryptographicHash::Sha256).toHex();
    // Because of short-circuit evaluation, the header is not written if writing the block fails.
    if (!writeFile(argv[3], block)
        || !writeFile(argv[4], "#define VELLORA_PINYIN_TABLE_CHECKSUM \"" + checksum + "\"\n")) {
        std::fprintf(stderr, "compile-pinyin-table: cannot write the output\n");
        return 1;
    }
    return 0;
}
