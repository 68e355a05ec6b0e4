#pragma once
#include <string>

class CTsObject;
class IArrivingText;

// Reads a site file's text into `site` (an object made as a site), parsing the
// text once with no document tree in between. It reads what the archive reader
// (SerializeSite with a loading CJsonArchive) reads, with the same result and
// the same messages: the text counts up to its first zero byte; text that is not
// a JSON object, or whose site stores more than kMaxViewports viewports (logged),
// leaves the site untouched and gives false. The text is let go once parsed,
// before the objects are made.
bool ReadSiteText(CTsObject& site, std::string text);
// The same; on false `fault` says why in words for the user ("The file is empty.").
bool ReadSiteText(CTsObject& site, std::string text, std::string& fault);
// The same for text that may still be arriving (a file read ahead): parsing follows
// its arrival. Text that could not be read to its end gives false with `fault`
// empty, before any object is made; its source tells why.
bool ReadSiteText(CTsObject& site, IArrivingText& text, std::string& fault);
