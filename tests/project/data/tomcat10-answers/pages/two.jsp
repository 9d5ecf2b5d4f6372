<%@ page contentType="text/html" %>
<html>
<body>
<% int x = "s"; %>
<% String y = 5 & 3 < 2; %>
<p><%= x %></p>
</body>
</html>
