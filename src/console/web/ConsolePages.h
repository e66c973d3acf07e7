#pragma once
// The office console's pages, compiled in as Qt resources under :/console/ (index.html and the
// files the server hands out under /static/<name>).

namespace quorin::console {

// Registers the pages' resources. The library's own initialiser normally does it when linked;
// calling this once before serving makes sure of it.
void InitPages();

}  // namespace quorin::console
