#pragma once
#include <string>
#include <vector>

class CTsObject;
class IPageEvaluator;

// The lists the link editor offers.
// "<name>.htm" for each page of the site, in order (the export file names).
std::vector<std::string> PageFileNames(const CTsObject& site);
// "#" + the id (or else the name) of each anchor of the design page in document
// order: the <a> elements with a name, and those with an id but no address; empty
// when no page is shown (`page` null).
std::vector<std::string> PageAnchors(IPageEvaluator* page);
