<%@ page contentType="text/html; charset=UTF-8" %>
<html><body>
<% if (true) { %>
<p>shown</p>
</body></html>
