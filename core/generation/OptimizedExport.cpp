#include "core/generation/OptimizedExport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "core/generation/BackgroundPictures.h"
#include "core/generation/ExportFiles.h"
#include "core/generation/HashedAssets.h"
#include "core/generation/HtmlTag.h"
#include "core/generation/LibraryLoader.h"
#include "core/generation/MarkupNames.h"
#include "core/generation/PicturePlan.h"
#include "core/generation/PictureResize.h"
#include "core/generation/StyleRuleFilter.h"
#include "core/generation/TextUtil.h"
#include "core/model/TsObject.h"
#include "core/services/Log.h"
#include "core/services/Paths.h"
#include "core/services/TextCompare.h"
#include "core/services/TextFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kJquery = "bootstrap/js/jquery-1.10.2.min.js";
constexpr const char* kBootstrapScript = "bootstrap/js/bootstrap.min.js";
// A style sheet cut to the page's rules up to this size goes into the head: one
// request less before the page shows, at little cost to each page.
constexpr size_t kInlineStyleLimit = 48 * 1024;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool EndsWithAny(const std::string& path, std::initializer_list<const char*> endings) {
    const std::string lower = Lower(path);
    return std::any_of(endings.begin(), endings.end(), [&](const char* ending) {
        const std::string end = ending;
        return lower.size() > end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
    });
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A path relative to the export folder from one relative to `folder`; empty
// when it leads out of the export folder.
std::string Resolve(const std::string& folder, const std::string& path) {
    const std::string normal = fs::path(folder.empty() ? path : folder + "/" + path).lexically_normal().generic_string();
    if (normal.empty() || normal == "." || normal.rfind("..", 0) == 0) return std::string();
    return normal;
}

// Where a file name's extension begins (its last "."), or its end.
size_t ExtensionStart(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
}

// The written reference with the hash of `hashedPath` put into its file name
// the same way, so the rest of it stays as written.
std::string HashedReference(const std::string& written, const std::string& hashedPath) {
    const size_t end = std::min(written.find_first_of("?#"), written.size());
    const std::string path = written.substr(0, end);
    const size_t hashEnd = ExtensionStart(hashedPath);
    if (hashEnd < 11) return written;
    const std::string hash = hashedPath.substr(hashEnd - 11, 11);
    const size_t at = ExtensionStart(path);
    return path.substr(0, at) + hash + path.substr(at) + written.substr(end);
}

// The script every exported page ends with, which stretches the page area to
// the document's height, and the same without jQuery: jQuery's document height
// and its height setter, which keeps the content height on a border-box element.
std::string PageHeightScript(const std::string& id) {
    return "$(document).ready(function() {\t$(\"#" + id + "\").height($(document).height());});";
}

std::string PlainPageHeightScript(const std::string& id) {
    return "(function(){var d=document,e=d.documentElement,b=d.body,p=d.getElementById(\"" + id +
           "\");if(!p)return;var s=getComputedStyle(p),h=Math.max(b.scrollHeight,e.scrollHeight,b.offsetHeight,"
           "e.offsetHeight,e.clientHeight);if(s.boxSizing===\"border-box\")h+=parseFloat(s.paddingTop)+"
           "parseFloat(s.paddingBottom)+parseFloat(s.borderTopWidth)+parseFloat(s.borderBottomWidth);"
           "p.style.height=h+\"px\";})();";
}

bool IsJavascript(const std::string& scriptTag) {
    const std::string type = Lower(TagAttribute(scriptTag, "type"));
    return type.empty() || type == "text/javascript" || type == "application/javascript";
}

// Base64, for a page's own script carried as a deferred data address.
std::string Base64(const std::string& bytes) {
    static const char* const kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t at = 0;
    for (; at + 2 < bytes.size(); at += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[at]) << 16 | static_cast<unsigned char>(bytes[at + 1]) << 8 |
                           static_cast<unsigned char>(bytes[at + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kDigits[(v >> shift) & 63]);
    }
    if (at < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[at]) << 16;
        if (at + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[at + 1]) << 8;
        out.push_back(kDigits[(v >> 18) & 63]);
        out.push_back(kDigits[(v >> 12) & 63]);
        out.push_back(at + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

// One piece of a page: a start tag with the element's content when it is a
// script or style, or the text between tags.
struct Piece {
    std::string tag;      // "<...>", empty for text
    std::string content;  // of a script or style element, or the text itself
    std::string end;      // "</script>" or "</style>" as written
};

std::vector<Piece> SplitPage(const std::string& html) {
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < html.size()) {
        const size_t open = html.find('<', at);
        if (open != at) {
            pieces.push_back({std::string(), html.substr(at, open - at), std::string()});
            if (open == std::string::npos) break;
        }
        size_t close = html.compare(open, 4, "<!--") == 0 ? html.find("-->", open) : html.find('>', open);
        close = close == std::string::npos ? html.size() : close + (html[close] == '-' ? 3 : 1);
        Piece piece{html.substr(open, close - open), std::string(), std::string()};
        const std::string name = TagName(piece.tag);
        if (name == "script" || name == "style") {
            const size_t endTag = Lower(html).find("</" + name, close);
            const size_t endClose = endTag == std::string::npos ? html.size() : html.find('>', endTag);
            piece.content = html.substr(close, (endTag == std::string::npos ? html.size() : endTag) - close);
            piece.end = endTag == std::string::npos ? std::string() : html.substr(endTag, endClose + 1 - endTag);
            close = endClose == std::string::npos ? html.size() : endClose + 1;
        }
        pieces.push_back(std::move(piece));
        at = close;
    }
    return pieces;
}

// Where a page's own style rules put its objects: the top (least over the
// layouts) and the base width, in pixels, of each "#name" rule.
struct Box {
    int top = -1;
    int width = 0;
};

int PixelValue(const std::string& body, const std::string& property) {
    const size_t at = body.find("\n" + property + ":");
    if (at == std::string::npos) return -1;
    const size_t value = body.find_first_not_of(' ', at + property.size() + 2);
    size_t digits = value;
    while (digits < body.size() && std::isdigit(static_cast<unsigned char>(body[digits]))) ++digits;
    if (digits == value || body.compare(digits, 2, "px") != 0) return -1;
    return std::stoi(body.substr(value, digits - value));
}

std::map<std::string, Box> BoxesOf(const std::string& style) {
    std::map<std::string, Box> boxes;
    for (size_t at = style.find("\n#"); at != std::string::npos; at = style.find("\n#", at + 2)) {
        const size_t brace = style.find(" {", at);
        const size_t end = style.find('}', brace);
        if (brace == std::string::npos || end == std::string::npos) break;
        const std::string name = style.substr(at + 2, brace - at - 2);
        if (name.find_first_of(" :,.>") != std::string::npos) continue;
        const std::string body = style.substr(brace + 2, end - brace - 2);
        Box& box = boxes.try_emplace(name).first->second;
        const int top = PixelValue(body, "top");
        if (top >= 0 && (box.top < 0 || top < box.top)) box.top = top;
        if (box.width == 0) box.width = std::max(0, PixelValue(body, "width"));
    }
    return boxes;
}

const std::vector<std::string>& VoidElements() {
    static const std::vector<std::string> names = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                                   "link", "meta", "source", "track", "wbr", "param"};
    return names;
}

// Whether Bootstrap's style hides the element until the visitor asks for it: a
// tab pane not chosen yet, a dialog, a folded panel (the navigation bar's
// collapsing menu shows on wide screens, so it doesn't count).
bool HiddenUntilAsked(const std::string& tag) {
    MarkupNames names;
    names.AddMarkup(tag);
    const auto has = [&](const char* name) { return names.classes.count(name) > 0; };
    return (has("tab-pane") && !has("active")) || has("modal") ||
           (has("collapse") && !has("in") && !has("navbar-collapse"));
}

// The objects (elements with an id) enclosing each point of the page, to place its pictures.
class CEnclosing {
public:
    void Enter(const std::string& tag) {
        const std::string name = TagName(tag);
        if (name.empty() || tag.size() < 2 || tag[tag.size() - 2] == '/' ||
            std::find(VoidElements().begin(), VoidElements().end(), name) != VoidElements().end())
            return;
        open_.push_back({name, TagAttribute(tag, "id"), HiddenUntilAsked(tag)});
    }
    void Leave(const std::string& tag) {
        if (tag.rfind("</", 0) != 0) return;
        const std::string name = Lower(tag.substr(2, tag.find_first_of(" >", 2) - 2));
        for (size_t i = open_.size(); i-- > 0;)
            if (open_[i].name == name) {
                open_.resize(i);
                return;
            }
    }
    // Top of the nearest object's box, counting the boxes it lies in, and its width.
    PictureOnPage Place(const std::map<std::string, Box>& boxes) const {
        PictureOnPage place;
        bool known = false;
        int top = 0;
        for (const Open& element : open_) {
            place.hidden = place.hidden || element.hidden;
            const auto box = boxes.find(element.id);
            if (element.id.empty() || box == boxes.end()) continue;
            if (box->second.top >= 0) {
                top += box->second.top;
                known = true;
            }
            if (box->second.width > 0) place.boxWidth = box->second.width;
        }
        place.top = known ? top : -1;
        return place;
    }

private:
    struct Open {
        std::string name;
        std::string id;
        bool hidden = false;
    };
    std::vector<Open> open_;
};

class CPageOptimizer {
public:
    explicit CPageOptimizer(CHashedAssets& assets) : assets_(assets) {}

    // Rewrites one page of the export in place; false when a file it needs
    // can't be written.
    bool Optimize(const std::string& pageId, std::string& html) {
        pageId_ = pageId;
        std::vector<Piece> pieces = SplitPage(html);
        Survey(html, pieces);
        std::vector<size_t> pictures;
        CEnclosing enclosing;
        bool ok = true;
        for (size_t i = 0; i < pieces.size(); ++i) {
            Piece& piece = pieces[i];
            enclosing.Leave(piece.tag);
            const std::string name = TagName(piece.tag);
            if (name == "link") ok = RewriteLink(piece) && ok;
            else if (name == "script") RewriteScript(piece);
            else if (name == "style") piece.content = RewritePageStyle(piece.content);
            else if (name == "img" && PlacePicture(piece, enclosing)) pictures.push_back(i);
            enclosing.Enter(piece.tag);
        }
        ok = RewritePictures(pieces, pictures) && ok;
        PlaceLibraryLoader();
        html.clear();
        for (const Piece& piece : pieces) html += piece.tag + piece.content + piece.end;
        return ok;
    }

private:
    // The names the page's markup and scripts give, the scripts it needs and where its objects stand.
    void Survey(const std::string& html, const std::vector<Piece>& pieces) {
        names_ = MarkupNames();
        names_.AddMarkup(html);
        visitorScripts_.clear();
        std::string ownScripts;
        for (const Piece& piece : pieces) {
            if (TagName(piece.tag) == "style") boxes_ = BoxesOf(piece.content);
            if (TagName(piece.tag) != "script") continue;
            std::string script = piece.content;
            const AssetReference source = SplitReference(TagAttribute(piece.tag, "src"));
            if (source.local) assets_.Read(source.path, script);
            names_.AddScript(script);
            if (source.path == kJquery || source.path == kBootstrapScript || script == PageHeightScript(pageId_)) continue;
            if (source.local && OnlyHandlesLibraryEvents(script)) visitorScripts_.insert(source.path);
            else ownScripts += script;
        }
        static const char* const kPlugins[] = {".modal(", ".collapse(", ".tab(", ".carousel(", ".dropdown(",
                                               ".tooltip(", ".popover(", ".scrollspy(", ".affix(", ".bs."};
        const bool ownUsePlugins = std::any_of(std::begin(kPlugins), std::end(kPlugins), [&](const char* p) { return ownScripts.find(p) != std::string::npos; });
        const bool ownUseJquery = ownScripts.find("jQuery") != std::string::npos || ownScripts.find("$(") != std::string::npos ||
                                  ownScripts.find("$.") != std::string::npos;
        needsBootstrap_ = MarkupNeedsBootstrap(html) || ownUsePlugins;
        needsJquery_ = needsBootstrap_ || ownUseJquery || !visitorScripts_.empty();
        librariesWait_ = LibrariesCanWaitForVisitor(html, ownUsePlugins || ownUseJquery);
        waitingLibraries_.clear();
        loaderPlace_ = nullptr;
    }

    // The loader of the libraries that wait for the visitor, where the last of them stood.
    void PlaceLibraryLoader() {
        if (!loaderPlace_) return;
        *loaderPlace_ = Piece{"<script>", LibraryLoaderScript(waitingLibraries_), "</script>"};
    }

    // A file the page loads, under its hashed name; empty to leave the reference as written.
    std::string PageAsset(const std::string& written) {
        const AssetReference reference = SplitReference(written);
        if (!reference.local) return std::string();
        const std::string hashed = assets_.Hashed(reference.path);
        return hashed.empty() ? std::string() : HashedReference(written, hashed);
    }

    // A style the page holds: the files it names under their hashed names, its
    // background pictures given WebP copies.
    std::string RewritePageStyle(const std::string& css) {
        std::map<std::string, std::string> written;  // hashed address -> as the style wrote it
        const std::string hashed = MapStyleUrls(css, [&](const std::string& address) {
            const std::string mapped = PageAsset(address);
            if (!mapped.empty()) written[mapped] = address;
            return mapped;
        });
        return AddBackgroundCopies(hashed, [&](const std::string& address) -> std::optional<BackgroundCopies> {
            const auto original = written.find(address);
            if (original == written.end()) return std::nullopt;
            return CopiesOfBackground(original->second);
        });
    }

    std::optional<BackgroundCopies> CopiesOfBackground(const std::string& written) {
        const AssetReference reference = SplitReference(written);
        PictureSize size;
        std::string bytes;
        if (!IsRasterPicture(reference) || !ReadResizableSize(reference.path, size) || !assets_.Read(reference.path, bytes))
            return std::nullopt;
        BackgroundCopies copies;
        for (int width : BackgroundCopyWidths(size.width)) {
            const std::string copy = WebpCopy(reference.path, bytes, width);
            if (copy.empty()) {
                WriteLog("Optimized export: background picture %s has no WebP copy: it can't be resized.\n", reference.path.c_str());
                return std::nullopt;
            }
            if (width == size.width) copies.whole = CopyAddress(written, width, copy);
            else copies.smaller.emplace_back(width, CopyAddress(written, width, copy));
        }
        return copies;
    }

    bool RewriteLink(Piece& piece) {
        const std::string rel = Lower(TagAttribute(piece.tag, "rel"));
        const std::string href = TagAttribute(piece.tag, "href");
        const AssetReference reference = SplitReference(href);
        if (!reference.local) return true;
        if (rel != "stylesheet") {
            if (const std::string hashed = PageAsset(href); !hashed.empty()) piece.tag = WithTagAttribute(piece.tag, "href", hashed);
            return true;
        }
        std::string css;
        if (!assets_.Read(reference.path, css)) return true;
        assets_.Replaced(reference.path);
        const std::string folder = FolderOf(reference.path);
        const std::string kept = MinifyStyleSheet(WithFontDisplay(FilterStyleRules(css, names_)));
        const std::string inlined = MapStyleUrls(kept, [&](const std::string& a) { return SheetAsset(folder, a, true); });
        if (inlined.size() <= kInlineStyleLimit && Lower(inlined).find("</style") == std::string::npos) {
            piece.tag = "<style>";
            piece.content = inlined;
            piece.end = "</style>";
            return true;
        }
        const std::string stored =
            assets_.Store(reference.path, MapStyleUrls(kept, [&](const std::string& a) { return SheetAsset(folder, a, false); }));
        if (stored.empty()) return false;
        piece.tag = WithTagAttribute(piece.tag, "href", HashedReference(href, stored));
        return true;
    }

    // A file a style sheet of `folder` names, hashed, written relative to the
    // page when the sheet goes into it, else relative to the sheet.
    std::string SheetAsset(const std::string& folder, const std::string& written, bool fromPage) {
        const AssetReference reference = SplitReference(written);
        if (!reference.local) return std::string();
        const std::string path = Resolve(folder, reference.path);
        if (path.empty()) return std::string();
        std::string target = assets_.Hashed(path);
        if (target.empty()) target = path;
        if (!fromPage) target = fs::path(target).lexically_relative(folder.empty() ? "." : folder).generic_string();
        return target + reference.suffix;
    }

    void RewriteScript(Piece& piece) {
        if (!IsJavascript(piece.tag)) return;
        bool async = false;
        TagAttribute(piece.tag, "async", &async);
        const std::string src = TagAttribute(piece.tag, "src");
        const AssetReference reference = SplitReference(src);
        if (src.empty()) {
            if (piece.content.find_first_not_of(" \t\r\n") == std::string::npos) return;
            // The page-height script needs no library any more: it stays where it
            // is and runs at once, so what follows the page area never moves after
            // the first paint.
            if (piece.content == PageHeightScript(pageId_)) {
                piece.content = PlainPageHeightScript(pageId_);
                return;
            }
            // The page's own script runs after the deferred libraries it may use.
            piece.tag = WithBareAttribute(WithTagAttribute(piece.tag, "src", "data:text/javascript;base64," + Base64(piece.content)), "defer");
            piece.content.clear();
            return;
        }
        if ((reference.path == kBootstrapScript && !needsBootstrap_) || (reference.path == kJquery && !needsJquery_)) {
            piece = Piece();
            return;
        }
        std::string address = src;
        if (reference.local) {
            if (const std::string hashed = assets_.Hashed(reference.path); !hashed.empty()) address = HashedReference(src, hashed);
        }
        if (librariesWait_ && (reference.path == kJquery || reference.path == kBootstrapScript || visitorScripts_.count(reference.path))) {
            waitingLibraries_.push_back(address);
            piece = Piece();
            loaderPlace_ = &piece;
            return;
        }
        if (address != src) piece.tag = WithTagAttribute(piece.tag, "src", address);
        if (!async) piece.tag = WithBareAttribute(piece.tag, "defer");
    }

    // Records a raster picture of the page with its place; false for any other
    // and for one whose markup chose its own copies (a srcset of its own).
    bool PlacePicture(const Piece& piece, const CEnclosing& enclosing) {
        const AssetReference reference = SplitReference(TagAttribute(piece.tag, "src"));
        if (!IsRasterPicture(reference)) return false;
        bool ownCopies = false;
        TagAttribute(piece.tag, "srcset", &ownCopies);
        if (ownCopies) return false;
        PictureOnPage place = enclosing.Place(boxes_);
        if (!ReadResizableSize(reference.path, place.size)) return false;
        places_.push_back(place);
        return true;
    }

    static bool IsRasterPicture(const AssetReference& reference) {
        return reference.local && EndsWithAny(reference.path, {".jpg", ".jpeg", ".png", ".webp"});
    }

    // The size of a picture of the export from its header; false, with a line
    // in the log, for one that can't be read or is too large to resize.
    bool ReadResizableSize(const std::string& path, PictureSize& size) {
        if (!ReadPictureSize(assets_.Locate(path), size)) {
            WriteLog("Optimized export: copied picture %s as it is: it can't be read.\n", path.c_str());
            return false;
        }
        if (IsTooLargeToResize(size)) {
            WriteLog("Optimized export: copied picture %s as it is: %d x %d pixels are too many to resize.\n", path.c_str(),
                     size.width, size.height);
            return false;
        }
        return true;
    }

    bool RewritePictures(std::vector<Piece>& pieces, const std::vector<size_t>& pictures) {
        const std::vector<PicturePlan> plans = PlanPictures(places_);
        bool ok = true;
        for (size_t i = 0; i < pictures.size(); ++i) ok = RewritePicture(pieces[pictures[i]], places_[i], plans[i]) && ok;
        places_.clear();
        return ok;
    }

    bool RewritePicture(Piece& piece, const PictureOnPage& place, const PicturePlan& plan) {
        const std::string src = TagAttribute(piece.tag, "src");
        const AssetReference reference = SplitReference(src);
        std::string bytes;
        if (!assets_.Read(reference.path, bytes)) return true;
        std::string srcset;
        for (int width : plan.widths) {
            const std::string copy = WebpCopy(reference.path, bytes, width);
            if (copy.empty()) return false;
            srcset += (srcset.empty() ? "" : ", ") + CopyAddress(src, width, copy) + " " + std::to_string(width) + "w";
        }
        std::string tag = piece.tag;
        if (const std::string hashed = assets_.Hashed(reference.path); !hashed.empty()) tag = WithTagAttribute(tag, "src", HashedReference(src, hashed));
        tag = WithTagAttribute(tag, "srcset", srcset);
        tag = WithTagAttribute(tag, "sizes", plan.sizes);
        bool present = false;
        TagAttribute(tag, "width", &present);
        if (!present) TagAttribute(tag, "height", &present);
        if (!present) {
            tag = WithTagAttribute(tag, "width", std::to_string(place.size.width));
            tag = WithTagAttribute(tag, "height", std::to_string(place.size.height));
        }
        if (plan.lazy) tag = WithTagAttribute(WithTagAttribute(tag, "loading", "lazy"), "decoding", "async");
        if (plan.highPriority) tag = WithTagAttribute(tag, "fetchpriority", "high");
        piece.tag = tag;
        return true;
    }

    // The address of a picture's copy written as the picture's own address was.
    static std::string CopyAddress(const std::string& written, int width, const std::string& copy) {
        return HashedReference(written.substr(0, written.rfind('.')) + "-" + std::to_string(width) + "w.webp", copy);
    }

    // The WebP copy of a picture at a width, written once per export.
    std::string WebpCopy(const std::string& path, const std::string& bytes, int width) {
        const std::string name = path.substr(0, path.rfind('.')) + "-" + std::to_string(width) + "w.webp";
        if (const auto found = webp_.find(name); found != webp_.end()) return found->second;
        std::string webp;
        if (!ResizedWebp(assets_.Locate(path), bytes, width, webp)) return std::string();
        return webp_[name] = assets_.Store(name, webp);
    }

    CHashedAssets& assets_;
    MarkupNames names_;
    std::map<std::string, Box> boxes_;
    std::vector<PictureOnPage> places_;
    std::map<std::string, std::string> webp_;
    std::string pageId_;
    bool needsBootstrap_ = false;
    bool needsJquery_ = false;
    bool librariesWait_ = false;
    std::set<std::string> visitorScripts_;       // script files that only handle Bootstrap's events
    std::vector<std::string> waitingLibraries_;  // addresses, in the page's order
    Piece* loaderPlace_ = nullptr;
};

// The page is written even when a file it loads couldn't be; the export then
// reports the failure.
bool OptimizePageFile(CPageOptimizer& optimizer, const std::string& pageId, const std::string& pageFile, std::string& html) {
    const bool ok = optimizer.Optimize(pageId, html);
    return WriteTextFile(pageFile, html) && ok;
}

}  // namespace

bool WantsOptimizedOutput(const CTsObject& site) {
    return EqualsNoCase(TrimWhiteSpace(site.OwnValue("optimize-output")), "yes");
}

bool OptimizeExport(const CTsObject& site, const std::string& directory) {
    CExportFolderFiles files(directory);
    CHashedAssets assets(files);
    CPageOptimizer optimizer(assets);
    bool ok = true;
    for (const CTsObject* page : site.children) {
        const std::string pageFile = PathJoin(directory, page->GetName() + ".htm");
        std::string html;
        if (ReadTextFile(pageFile, html) && OptimizePageFile(optimizer, page->GetName(), pageFile, html)) continue;
        WriteLog("Optimized export: page %s.htm could not be written.\n", page->GetName().c_str());
        ok = false;
    }
    // What the pages now load under hashed names goes, but the site's own
    // "files" folder stays whole: visitors may reach its files by their names.
    for (const std::string& path : assets.ReplacedPaths())
        if (path.rfind("files/", 0) != 0) files.Remove(path);
    return ok;
}

bool OptimizePage(const std::string& pageId, std::string& html, CExportFiles& files) {
    CHashedAssets assets(files);
    return CPageOptimizer(assets).Optimize(pageId, html);
}
