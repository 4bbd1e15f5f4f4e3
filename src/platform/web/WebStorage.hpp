// Saved files in the browser. The data folder is an in-memory file system laid over the page's
// IndexedDB (set up by page-pre.js before the game starts, which waits for the saved copy to be read
// in). Files are written through as on the desktop; at the end of a frame in which anything in the
// folder changed, the changed files go on to IndexedDB, and at once when the page is hidden.
#pragma once

namespace jw::WebStorage {

// Once per frame, after the game's frame: starts a copy to IndexedDB if the folder changed since the
// last one and none is running (a change during a copy is sent by the next frame's call).
void SyncIfChanged();

}  // namespace jw::WebStorage
