#pragma once

class ClassDef;

// Adds the variables every JSP page may use without declaring them (request, out, session and
// the rest; exception on an error page) to the page's servlet class as public fields, typed with
// the servlet API classes of the server (jakarta.servlet).
void declareJspImplicitObjects(ClassDef& servletClass, bool isErrorPage);
