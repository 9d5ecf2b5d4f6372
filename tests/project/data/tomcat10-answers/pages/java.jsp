<%@ page contentType="text/html" %>
<html>
<body>
<% int x = "s"; %>
<p><%= x %></p>
</body>
</html>
