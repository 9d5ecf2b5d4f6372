<html>
<body>
<% String s = null; %>
<p><%= s.length() %></p>
</body>
</html>
