#pragma once

#include <QObject>
#include <QString>

namespace vellora {

// What the main window shows about the program, held here instead of in widgets:
// the caption (window title, and the title label of the skinned styles) and whether
// the document has edits not yet on disk (the File menu's "文件*"). Subsystems set
// it; the window only follows the signals. Nothing decides by reading widget texts.
class WindowState : public QObject {
    Q_OBJECT
public:
    explicit WindowState(QObject *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    bool documentModified() const { return m_documentModified; }
    void setDocumentModified(bool modified);
    // "文件" or "文件*".
    QString fileKeyText() const;

signals:
    void captionChanged(const QString &caption);
    void documentModifiedChanged(bool modified);

private:
    QString m_caption;
    bool m_documentModified = false;
};

} // namespace vellora
