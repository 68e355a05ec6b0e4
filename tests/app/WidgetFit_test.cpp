// Every widget of the library keeps what it shows inside its object's box on
// the design surface: at the size it is created with and when the user resizes
// it. What is measured is what shows: elements and runs of text, each cut to
// the ancestors that clip it.
#include <QtTest>
#include <functional>

#include "app/browser/InvokeScript.h"
#include "core/library/ConfigLoader.h"
#include "core/library/WidgetTree.h"
#include "tests/app/DesignViewFixture.h"

namespace {

// For each element id: "" when everything it shows lies within its box (one
// pixel of rounding allowed), otherwise what lies outside.
const char* const kSpillScript = R"((function(ids){
  function clipOf(node, stop){
    var clip=null;
    for(var e=node.parentElement;e&&e!==stop.parentElement;e=e.parentElement){
      var s=getComputedStyle(e);
      if(s.overflowX=='visible'&&s.overflowY=='visible'&&s.clip=='auto')continue;
      var r=e.getBoundingClientRect();
      clip=clip?{left:Math.max(clip.left,r.left),top:Math.max(clip.top,r.top),right:Math.min(clip.right,r.right),bottom:Math.min(clip.bottom,r.bottom)}:
               {left:r.left,top:r.top,right:r.right,bottom:r.bottom};
    }
    return clip;
  }
  function shown(r,clip){
    if(!clip)return r;
    return {left:Math.max(r.left,clip.left),top:Math.max(r.top,clip.top),right:Math.min(r.right,clip.right),bottom:Math.min(r.bottom,clip.bottom)};
  }
  return ids.map(function(id){
    var box=document.getElementById(id);if(!box)return 'missing';
    var b=box.getBoundingClientRect(),out=[];
    function check(r,node,what){
      if(r.right-r.left<=0||r.bottom-r.top<=0)return;
      var v=shown(r,clipOf(node,box));
      if(v.right-v.left<=0||v.bottom-v.top<=0)return;
      if(v.left<b.left-1||v.top<b.top-1||v.right>b.right+1||v.bottom>b.bottom+1)
        out.push(what+' '+Math.round(v.left-b.left)+','+Math.round(v.top-b.top)+'-'+Math.round(v.right-b.left)+','+Math.round(v.bottom-b.top));
    }
    var all=box.querySelectorAll('*');
    for(var i=0;i<all.length;i++){
      var e=all[i],s=getComputedStyle(e);
      if(s.visibility=='hidden'||s.position=='fixed')continue;
      check(e.getBoundingClientRect(),e,e.tagName.toLowerCase()+(e.className&&e.className.baseVal===undefined?'.'+e.className.split(' ')[0]:''));
    }
    var walker=document.createTreeWalker(box,NodeFilter.SHOW_TEXT),t;
    while((t=walker.nextNode())){
      if(!t.textContent.trim())continue;
      var range=document.createRange();range.selectNodeContents(t);
      var p=t.parentElement;if(p&&getComputedStyle(p).visibility=='hidden')continue;
      check(range.getBoundingClientRect(),t,'text "'+t.textContent.trim().slice(0,20)+'"');
    }
    return 'box '+Math.round(b.width)+'x'+Math.round(b.height)+': '+out.join('; ');
  }).join('\n');
}))";

void CollectTypes(const CWidgetTree& node, QStringList& types) {
    for (size_t i = 0; i < node.names.size(); ++i) types << QString::fromStdString(TypeNameOf(node, i));
    for (const CWidgetTree& child : node.children) CollectTypes(child, types);
}

// A length of the form "<n>px" scaled; any other length as it is.
std::string Scaled(const std::string& length, double factor) {
    if (length.size() < 3 || length.compare(length.size() - 2, 2, "px") != 0) return length;
    return std::to_string(int(std::stod(length) * factor)) + "px";
}

}  // namespace

class WidgetFitTest : public QObject, public CDesignViewFixture {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(Start());
        // Wide enough for the page's large-screen layout whatever width the panes
        // start with: the grid's breakpoints follow the view, not the page.
        frame->resize(1920, 1080);
    }
    void cleanupTestCase() { Stop(); }

    void everyWidgetStaysInsideItsBox_data() {
        QTest::addColumn<double>("widthFactor");
        QTest::addColumn<double>("heightFactor");
        QTest::newRow("as created") << 1.0 << 1.0;
        QTest::newRow("narrower and taller: text wraps") << 0.75 << 1.5;
        QTest::newRow("wider") << 1.5 << 1.0;
    }
    void everyWidgetStaysInsideItsBox() {
        QFETCH(double, widthFactor);
        QFETCH(double, heightFactor);
        QStringList types;
        CollectTypes(ConfigLoader().WidgetTree(), types);
        QCOMPARE(types.size(), 26);
        for (CTsObject* page : Document()->site.children) Empty(page);
        Page()->SetProperty("page-width", std::string("1600px"));
        // Stacked one below the other with room between, each at its own size.
        int top = 20;
        QStringList names;
        for (const QString& type : types) {
            auto* widget = new CTsObject(Page(), type.toStdString());
            Page()->AppendChild(widget);
            widget->SetProperty("position", std::string("absolute"));
            widget->SetProperty("left", std::string("20px"));
            widget->SetProperty("top", std::to_string(top) + "px");
            widget->SetProperty("width", Scaled(widget->OwnValue("width"), widthFactor));
            const std::string height = Scaled(widget->OwnValue("height"), heightFactor);
            widget->SetProperty("height", height);
            top += (height.size() > 2 ? std::max(100, std::atoi(height.c_str())) : 400) + 60;
            names << QString::fromStdString(widget->GetName());
        }
        QVERIFY(LoadsAfter([] { AppEventHub::Instance().Dispatch(RefreshDesignPage); }));
        const QString script = QString(kSpillScript) + "([" + "'" + names.join("','") + "'])";
        const QStringList results = InvokeScript(View()->Handler(), script, 20000).split('\n');
        QCOMPARE(results.size(), types.size());
        QStringList spills;
        for (int i = 0; i < types.size(); ++i)
            if (!results[i].endsWith(": ")) spills << types[i] + " " + results[i];
        QVERIFY2(spills.isEmpty(), qPrintable("\n" + spills.join("\n")));
    }
};

QTEST_MAIN(WidgetFitTest)
#include "WidgetFit_test.moc"
