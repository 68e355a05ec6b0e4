#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/generation/PageForm.h"

class CTsObject;

// Receives each page with its rendered document, in page order, on the calling
// thread; returns false to stop (no later page is handed over).
using RenderedPageConsumer = std::function<bool(CTsObject& page, std::string& document)>;

// Renders the pages on up to `threads` threads (0: one per core) and hands each
// document to `consume` in the order of `pages`, as a plain loop would. A few
// pages are rendered ahead of the one consumed, never more. While it runs the
// pages' site must be read-only but for what rendering a page changes in that
// page's own objects (PrepareForParallelRender sets it up). Returns false when
// `consume` stopped. An exception thrown while rendering a page reaches the
// caller when that page's turn comes.
bool RenderPagesInOrder(const std::vector<CTsObject*>& pages, PageForm form, unsigned threads,
                        const RenderedPageConsumer& consume);

// Does what rendering would do lazily to state all pages share: trims every
// name once, sets the site's name index aside, fixes the program directory.
void PrepareForParallelRender(CTsObject& site);
