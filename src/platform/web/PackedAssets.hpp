// Where the browser build finds its assets: the page's packed file, mounted at fixed folders of the
// in-memory file system, in place of the build tree's folders the desktop game reads.
#pragma once

namespace jw::web {

// Points the asset paths at the packed folders; called first thing in main.
void UsePackedAssets();

}  // namespace jw::web
