# One page of the user guide as HTML: cmake -DCMARK=... -DSOURCE=page.md -DOUTPUT=page.html -P
# guide_html.cmake. cmark-gfm turns the Markdown, tables included, into HTML; links to other pages go to their HTML,
# headings get the ids the pages' links use, and the page gets a title and a plain style.
execute_process(COMMAND ${CMARK} --extension table ${SOURCE} OUTPUT_VARIABLE body
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cmark-gfm could not read ${SOURCE}")
endif()
file(STRINGS ${SOURCE} first LIMIT_COUNT 1)
string(REGEX REPLACE "^# " "" title "${first}")

string(REGEX REPLACE "href=\"\\.\\./scripting\\.md\"" "href=\"scripting-reference.html\"" body
       "${body}")
string(REGEX REPLACE "href=\"([a-z-]+)\\.md#([a-z0-9-]+)\"" "href=\"\\1.html#\\2\"" body
       "${body}")
string(REGEX REPLACE "href=\"([a-z-]+)\\.md\"" "href=\"\\1.html\"" body "${body}")
# A picture's description shown under it, not only to those who cannot see it.
string(REGEX REPLACE "<p><img src=\"([^\"]*)\" alt=\"([^\"]*)\" /></p>"
       "<figure><img src=\"\\1\" alt=\"\\2\" /><figcaption>\\2</figcaption></figure>" body
       "${body}")
# "Two modders, one game: merging" -> id="two-modders-one-game-merging"
string(REGEX MATCHALL "<h[23]>[^<]*</h[23]>" headings "${body}")
foreach(heading IN LISTS headings)
    string(REGEX REPLACE "<h([23])>([^<]*)</h[23]>" "\\2" text "${heading}")
    string(REGEX REPLACE "<h([23])>.*" "\\1" level "${heading}")
    string(TOLOWER "${text}" slug)
    string(REGEX REPLACE "[^a-z0-9]+" "-" slug "${slug}")
    string(REGEX REPLACE "^-|-$" "" slug "${slug}")
    string(REPLACE "${heading}" "<h${level} id=\"${slug}\">${text}</h${level}>" body "${body}")
endforeach()

file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${title}</title>
<style>
body { max-width: 52em; margin: 2em auto; padding: 0 1em; font-family: sans-serif;
       line-height: 1.5; color: #222; }
img { max-width: 100%; border: 1px solid #ccc; }
figure { margin: 1em 0; }
figcaption { font-size: 0.9em; color: #555; }
code, pre { background: #f4f4f4; }
pre { padding: 0.5em; overflow-x: auto; }
table { border-collapse: collapse; }
td, th { border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: left; }
</style>
</head>
<body>
<p><a href=\"index.html\">User guide</a></p>
${body}</body>
</html>
")
