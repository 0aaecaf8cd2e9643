// The blank page of the bare WebKit baselines: one window whose page has a reply-capable script
// message handler named "bench" and, once loaded, runs one async measuring function; what the
// function returns is printed on standard output and the program ends.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

using BenchMessageHandler = gboolean (*)(WebKitUserContentManager*, JSCValue*,
                                         WebKitScriptMessageReply*, gpointer);

// Runs `measure` (the body of an async function) with `arguments` (a floating a{sv} GVariant) once
// the page has loaded; answers the process's exit status.
int run_bare_page(BenchMessageHandler on_message, const char* measure, GVariant* arguments);
