#pragma once
#include <string>

// The media type a web server should give a published file, by its extension
// (stores such as S3 serve what the upload said).
std::string ContentTypeOf(const std::string& path);
