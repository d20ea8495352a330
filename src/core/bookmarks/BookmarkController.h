#pragma once

#include "core/bookmarks/Bookmark.h"
#include "core/bookmarks/BookmarkPorts.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vellora {

// The bookmark list of the document shown, behind the bookmark window "书签":
// loads the document's bookmark file, adds at the editor's selection, renames,
// deletes, reorders, saves (atomically) and leads "定位到" to the navigation.
// The window shows the state through the signals and forwards the user's acts
// here.
class BookmarkController : public QObject {
    Q_OBJECT
public:
    // The name proposed from the editor's selection is cut to this many
    // characters.
    static constexpr int ProposedNameLength = 60;

    explicit BookmarkController(const QString &dataDir, QObject *parent = nullptr);
    // The window is destroyed with the program: changes not saved yet are saved then.
    ~BookmarkController() override;

    // The other parts, each "nothing there" until set.
    void setDocument(BookmarkDocument &document) { m_document = &document; }
    void setNavigation(BookmarkNavigation &navigation) { m_navigation = &navigation; }

    const QList<Bookmark> &rows() const { return m_rows; }
    int selectedRow() const { return m_selected; }
    // "保存修改" is enabled: the list has changes that are not in the file.
    bool hasUnsavedChanges() const { return m_unsaved; }
    QString caption() const { return m_caption; }
    // The file of the list shown ("" before the first load).
    QString filePath() const { return m_filePath; }
    bool loaded() const { return m_loaded; }
    // The selection remembered when the window was last opened for adding.
    int rememberedStart() const { return m_rememberedStart; }
    int rememberedLength() const { return m_rememberedLength; }

    // Opening the window for adding: the first time the document's list is
    // loaded; the editor's selection is remembered and the caption names the
    // document. Returns the name proposed for the name box: the selected text,
    // cut to 60 characters.
    QString openForAdding();
    // A new document is shown: the list is refilled from its file, if the window
    // was ever opened (it is hidden then: hideRequested). Unsaved changes of the
    // list left are saved to that document's file first.
    void documentChanged();

    // "添加": a row of the name, the page shown and the remembered selection;
    // saved. An empty name adds nothing. Returns whether a row was added.
    bool add(const QString &name);
    // The user finished editing a row's name. An empty name keeps the old one.
    void rename(int row, const QString &name);
    // "修改书签名称" was chosen: the name is being edited.
    void renameStarted();
    // "删除": the selected row goes; the row now at its index (or the one before,
    // when it was the last) is selected.
    void removeSelected();
    // "全部删除": the list is emptied and the file removed.
    void removeAll();
    // A drag released: the row moves to the target's index; the list is saved.
    void moveRow(int from, int to);
    void selectRow(int row);
    // "定位到", or a double click: nothing without a selected row.
    void goToSelected();
    // "保存修改", and after adding or a drag. Returns whether the file now holds
    // the list.
    bool save();
    // The window's close box: the window only hides; pending changes are saved.
    void windowClosed();

signals:
    void rowsChanged();
    void selectionChanged(int row);
    void unsavedChanged(bool unsaved);
    void captionChanged(const QString &caption);
    // A new document was shown while the window exists: it hides.
    void hideRequested();
    // The bookmark file could not be read or written.
    void failed(const QString &message);

private:
    void load();
    void setUnsaved(bool unsaved);
    void setCaption(const QString &caption);

    QString m_dataDir;
    BookmarkDocument m_noDocument;
    BookmarkDocument *m_document = &m_noDocument;
    BookmarkNavigation m_noNavigation;
    BookmarkNavigation *m_navigation = &m_noNavigation;
    QList<Bookmark> m_rows;
    int m_selected = -1;
    bool m_loaded = false;
    bool m_unsaved = false;
    // A file that is there but could not be read is never replaced by what we
    // hold.
    bool m_fileWritable = true;
    QString m_filePath;
    QString m_caption;
    int m_rememberedStart = 0;
    int m_rememberedLength = 0;
};

} // namespace vellora
