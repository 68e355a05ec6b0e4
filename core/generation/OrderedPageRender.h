#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/generation/PageForm.h"
#include "core/generation/RenderContext.h"

class CTsObject;

// Receives each page with its rendered document, in page order, on the calling
// thread; returns false to stop (no later page is handed over).
using RenderedPageConsumer = std::function<bool(CTsObject& page, std::string& document)>;

// Renders the pages on up to `threads` threads (0: one per core) and hands each
// document to `consume` in the order of `pages`, as a plain loop would. A few
// pages are rendered ahead of the one consumed, never more. Every page is
// rendered with `context`. While it runs the pages' site must be read-only but
// for what rendering a page changes in that page's own objects. Returns false
// when `consume` stopped. An exception thrown while rendering a page reaches the
// caller when that page's turn comes.
bool RenderPagesInOrder(const std::vector<CTsObject*>& pages, PageForm form, const RenderContext& context,
                        unsigned threads, const RenderedPageConsumer& consume);
