#pragma once
#include <string>

#include "core/generation/PageForm.h"
#include "core/generation/RenderContext.h"

class CTsObject;

// Renders an object as markup; a page renders its whole document.
//  socketPass:    the object is rendered inside its socket owner's template;
//  page:          the page being rendered (a page sets it to itself);
//  noWrapper:     leave out the object's own div (passed on to children);
//  fullWidthPass: the page's second pass over its direct children, which renders
//                 the objects whose width is "fullpagewidth";
//  context:       the library, viewport and folder the page is generated with.
std::string Render(CTsObject& object, PageForm form, bool socketPass, CTsObject* page, bool noWrapper,
                   bool fullWidthPass, const RenderContext& context);
// A page's whole document: Render(page, form, false, none, false, false, context)
// with the context's viewport shown to this thread while it runs; the export form
// reads the base layout (viewport 0) whatever viewport the context names.
std::string RenderPage(CTsObject& page, PageForm form, const RenderContext& context);

// Clears the socket links of an object and its descendants.
void UnlinkSockets(CTsObject& object);
// Links every object named by a "Socket" property (or a "Socket" field of a data
// property's records) of the page's objects to its owner.
void LinkSockets(CTsObject& page);

// The product's address in the generator meta element.
extern const char* const kGeneratorDomain;
