#include "platform/opencc/OpenccConverter.h"

#include <QList>
#include <QThread>

#include <opencc.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace vellora {

namespace {

void *openConfiguration(const char *configuration)
{
    opencc_t converter = opencc_open(configuration);
    // opencc_open's failure value is (opencc_t)-1.
    if (converter == reinterpret_cast<opencc_t>(-1) || converter == nullptr)
        return nullptr;
    return converter;
}

QString convertPiece(opencc_t converter, QStringView piece)
{
    if (piece.isEmpty())
        return QString();
    const QByteArray utf8 = piece.toUtf8();
    char *converted = opencc_convert_utf8(converter, utf8.constData(), size_t(utf8.size()));
    if (!converted)
        return piece.toString();
    QString result = QString::fromUtf8(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

// OpenCC hands back a NUL-terminated string: the text is converted between its NUL
// characters, which a document may hold, so that nothing after one is lost.
QString convertBetweenNuls(opencc_t converter, QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype nul = text.indexOf(QChar(u'\0'), from);
        const qsizetype end = nul < 0 ? text.size() : nul;
        result.append(convertPiece(converter, text.sliced(from, end - from)));
        if (nul < 0)
            break;
        result.append(QChar(u'\0'));
        from = nul + 1;
    }
    return result;
}

// Texts longer than this are cut into one piece per processor, each converted on a
// thread of its own (an OpenCC converter may be shared between threads).
constexpr qsizetype ParallelFrom = 256 * 1024;

QString convert(void *converter, const QString &text)
{
    if (!converter || text.isEmpty())
        return text;
    const auto opencc = static_cast<opencc_t>(converter);
    const qsizetype threads = std::max(1, QThread::idealThreadCount());
    if (text.size() < ParallelFrom || threads == 1)
        return convertBetweenNuls(opencc, text);
    // Cut after line breaks: no phrase of the dictionaries spans one, so the pieces
    // convert as the whole text would.
    QList<QStringView> pieces;
    const QStringView whole(text);
    qsizetype from = 0;
    for (qsizetype i = 1; i < threads && from < whole.size(); ++i) {
        const qsizetype target = std::max(from, whole.size() * i / threads);
        const qsizetype lineBreak = whole.indexOf(u'\n', target);
        if (lineBreak < 0)
            break;
        pieces << whole.sliced(from, lineBreak + 1 - from);
        from = lineBreak + 1;
    }
    pieces << whole.sliced(from);
    QList<QString> converted(pieces.size());
    std::vector<std::thread> workers;
    for (qsizetype i = 1; i < pieces.size(); ++i)
        workers.emplace_back([&, i] { converted[i] = convertBetweenNuls(opencc, pieces.at(i)); });
    converted[0] = convertBetweenNuls(opencc, pieces.at(0));
    for (std::thread &worker : workers)
        worker.join();
    return converted.join(QString());
}

} // namespace

OpenccConverter::OpenccConverter()
    : m_toTraditional(openConfiguration(OPENCC_DEFAULT_CONFIG_SIMP_TO_TRAD)),
      m_toSimplified(openConfiguration(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP))
{
}

OpenccConverter::~OpenccConverter()
{
    for (void *converter : {m_toTraditional, m_toSimplified}) {
        if (converter)
            opencc_close(static_cast<opencc_t>(converter));
    }
}

QString OpenccConverter::toTraditional(const QString &text) const
{
    return convert(m_toTraditional, text);
}

QString OpenccConverter::toSimplified(const QString &text) const
{
    return convert(m_toSimplified, text);
}

} // namespace vellora
