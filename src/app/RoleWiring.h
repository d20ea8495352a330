#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class DocumentController;
class FailureNotifier;
class MainWindow;
class ReadingController;
class RoleBook;
class RolePanel;
class RoleRun;
class Settings;
class VoiceWiring;

// Role reading in the program: the role rows on the role page, their file in the data
// directory, the role run of the reading control, the reading kind and the voice
// controls following the page shown, quick input into the editor (the keys, and Ctrl
// when allowed), and the role table in front of saved documents.
class RoleWiring : public QObject {
    Q_OBJECT
public:
    RoleWiring(MainWindow &window, Settings &settings, const QString &dataDir, ReadingController &reading,
               VoiceWiring &voices, DocumentController &documents, FailureNotifier &failures);
    ~RoleWiring() override;

    RoleBook &book() { return *m_book; }
    RolePanel *panel() const { return m_panel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class DocumentPort;
    void pageShown(int index);
    void insertIntoEditor(const QString &text);

    MainWindow &m_window;
    ReadingController &m_reading;
    VoiceWiring &m_voices;
    DocumentController &m_documents;
    std::unique_ptr<RoleBook> m_book;
    std::unique_ptr<RoleRun> m_run;
    std::unique_ptr<DocumentPort> m_documentPort;
    RolePanel *m_panel = nullptr; // owned by the role page
};

} // namespace vellora
