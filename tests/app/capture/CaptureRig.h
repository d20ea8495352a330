/*
 * Assembles one test fixture on top of the reading window rig: documents, the reading-document
 * link, the library and the capture wiring, all keeping their data in one temporary directory. The
 * constructor builds them in dependency order, and each later part takes controllers from the
 * earlier ones. The library is loaded before capture receives its list. Capture devices are either
 * handed in by the caller or made as fakes whose raw pointers stay reachable for the test. Tests
 * change settings and then call capture->startUp() themselves.
 */
#pragma once

#include "app/CaptureWiring.h"
#include "app/DocumentsWiring.h"
#include "app/LibraryWiring.h"
#include "app/ReadingDocumentLink.h"
#include "core/library/ReadingListPorts.h"
#include "fakes/FakeCaptureDevices.h"
#include "fakes/gui/ReadingWindowRig.h"

#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <optional>

namespace vellora::test {

// Keeps every URL it is asked to open, so tests compare the list instead of launching anything.
struct RecordingUrlOpener final : UrlOpener {
    QList<QUrl> opened;
    void open(const QUrl &url) override { opened << url; }
};

// Answers every file choice with an empty list.
struct NoDialogs final : ListDialogs {
    QStringList chooseFiles(const QString &) override { return {}; }
};

// Documents, reading (fake engine, hand-driven clock) and the reading list on one
// offscreen window, with the capture joined to them over a fake selection and mouse.
struct Rig : ReadingWindowRig {
    // Declared before the wirings, so it is destroyed after them and their files stay in place
    // until they are gone.
    QTemporaryDir dataDir;
    NoDialogs dialogs;
    QMenu editorMenu;
    QMenu trayMenu;
    RecordingUrlOpener urls;
    // Non-owning: the fakes move into CaptureWiring, so these pointers stay valid only while
    // capture lives.
    FakeSelectionSource *selection = nullptr; // null with devices given
    FakeMouseWatcher *mouse = nullptr;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingDocumentLink> link;
    std::unique_ptr<LibraryWiring> library;
    std::unique_ptr<CaptureWiring> capture;

    explicit Rig(std::optional<CaptureDevices> given = std::nullopt)
    {
        settings.set(keys::CaptureFolder, captureFolder());
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        link = std::make_unique<ReadingDocumentLink>(ui->controller(), documents->controller());
        library = std::make_unique<LibraryWiring>(window, settings, commands, dataDir.path(), documents->controller(),
                                                  &ui->controller(), nullptr, &dialogs, nullptr, &clock);
        library->load();
        CaptureDevices devices;
        if (given) {
            devices = std::move(*given);
        } else {
            auto source = std::make_unique<FakeSelectionSource>();
            selection = source.get();
            auto watcher = std::make_unique<FakeMouseWatcher>();
            mouse = watcher.get();
            devices = CaptureDevices{std::move(source), std::move(watcher), QString()};
        }
        // Built last because it takes controllers from every earlier part; the same fake clock is
        // passed for both clock parameters.
        capture = std::make_unique<CaptureWiring>(
            CaptureWiring::Parts{window, settings, commands, ui->controller(), ui->commands(), documents->controller(),
                                 library->list(), editorMenu, &trayMenu, dataDir.path()},
            std::move(devices), &clock, &clock, &urls);
    }
    QString captureFolder() const { return dataDir.path() + QStringLiteral("/ntxt"); }
    ReadingController &reading() { return ui->controller(); }
    QString editorText() const { return window.editor()->toPlainText(); }
    QStringList capturedFiles() const { return QDir(captureFolder()).entryList(QDir::Files); }
};

} // namespace vellora::test
