#pragma once

// A JSP page with a line of every kind: the three directives, markup, both comment kinds,
// scriptlet, declaration, expressions in text and in a value, a custom tag with EL, EL in
// text, a block of Java over several lines, a script with a closed comment and a style.
inline constexpr char kGuestPage[] = "<%@ page contentType=\"text/html; charset=UTF-8\" %>\n"
                          "<%@ page import=\"guest.Greeter\" %>\n"
                          "<%@ taglib prefix=\"c\" uri=\"jakarta.tags.core\" %>\n"
                          "<!DOCTYPE html>\n"
                          "<html>\n"
                          "<head><title>Guests</title></head>\n"
                          "<body>\n"
                          "  <%-- a note --%>\n"
                          "  <!-- a comment -->\n"
                          "  <% Greeter g = new Greeter(\"a<b\"); %>\n"
                          "  <%! int count = 0; %>\n"
                          "  <p>Hello, <%= g.greet(\"you\") %>!</p>\n"
                          "  <p title=\"<%= g.name() %>\">x</p>\n"
                          "  <c:if test=\"${count > 0}\">\n"
                          "    ${1 < 2} and #{m['a<b']}\n"
                          "  </c:if>\n"
                          "  <%\n"
                          "    int n = 1;\n"
                          "    if (n > 0) {\n"
                          "    }\n"
                          "  %>\n"
                          "  <script>\n"
                          "    var a = 1; /* note */\n"
                          "  </script>\n"
                          "  <style>\n"
                          "    p { color: red; }\n"
                          "  </style>\n"
                          "</body>\n"
                          "</html>\n";
