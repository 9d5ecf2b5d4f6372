<% int a = 1 %>
<% int b = 2; %><% String s = "x" %><% s.length(); %>
<% if (true) { int c = 3 %>
<% } %>
<% String t = "a" %><% + "b"; %>
<% int d = 4 %>
<% while (true) { break %>
<% } %>
<% for (;;) { continue %><% } %>
