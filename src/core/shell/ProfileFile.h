#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vellora {

// A private-profile file held in memory as its lines of GBK bytes. Lookups follow the
// Windows profile rules: section and key names compare without letter case, blanks
// around a name or value are ignored, the first matching section and key win, and a
// value is cut to at most 10,239 bytes. Lines that are not touched keep their bytes.
class ProfileFile {
public:
    static constexpr int MaxValueBytes = 10239;

    static ProfileFile parse(const QByteArray &bytes);
    // Whether two section or key names address the same entry: blanks around them
    // and letter case do not count.
    static bool sameName(const QString &a, const QString &b);
    // Every line ended by \r\n, the way the Windows writer leaves the file.
    QByteArray serialize() const;

    bool isEmpty() const { return m_lines.isEmpty(); }
    // Section names in file order, blanks around them removed, letter case as written.
    QStringList sectionNames() const;
    // The key's value, or nothing when the section or key is absent.
    std::optional<QString> value(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue) const;
    // Sets the key, adding the section or key as needed. Line breaks inside the value
    // become blanks: a value is one line, and a break would forge further keys.
    void setValue(const QString &section, const QString &key, const QString &value);

private:
    struct Line {
        QByteArray raw;       // bytes without the line end
        bool isSection = false;
        bool isKey = false;
        QString name;         // section or key name, blanks removed
        qsizetype valueStart = 0; // key lines: offset of the byte after '='
    };
    static Line parseLine(const QByteArray &raw);
    qsizetype findSection(const QString &section) const;
    // Index of the key line inside the section starting at sectionIndex, or -1.
    qsizetype findKey(qsizetype sectionIndex, const QString &key) const;

    QList<Line> m_lines;
};

} // namespace vellora
