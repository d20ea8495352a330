#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vellora {

// One text file to be converted: its name as shown and its full path.
struct BatchRow {
    QString name;
    QString path;
    bool operator==(const BatchRow &) const = default;
};

// The list of files of batch conversion, kept in "2-txt.ini" of the data directory
// (GBK, one record "+\+name+\+path+\+<//>\r\n" per row) and saved after every change,
// replacing the file in one step. A path holding a record separator is refused rather
// than written, and a folder is not taken as a file.
class BatchList : public QObject {
    Q_OBJECT
public:
    static constexpr const char *FileName = "2-txt.ini";

    explicit BatchList(const QString &dataDir, QObject *parent = nullptr);

    static QList<BatchRow> parse(const QString &text);
    static QByteArray serialize(const QList<BatchRow> &rows);

    // Reads the stored list; a missing or unreadable file is an empty list.
    void load();

    const QList<BatchRow> &rows() const { return m_rows; }
    int selected() const { return m_selected; } // -1: none
    void select(int row);

    // Appends the paths not listed yet and selects the last one added (or the row
    // that already held it). Returns a message for what was not taken, or nothing.
    QString add(const QStringList &paths);
    void removeSelected();
    void clear();
    // The row moves to index to; those in between shift towards its old place.
    void move(int from, int to);

    // Why the last save failed; empty when it worked.
    const QString &saveError() const { return m_saveError; }

signals:
    void changed();

private:
    void save();

    QString m_path;
    QList<BatchRow> m_rows;
    int m_selected = -1;
    QString m_saveError;
};

} // namespace vellora
