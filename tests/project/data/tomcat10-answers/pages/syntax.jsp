<html>
<body>
<% int x = 1;
<p>after</p>
</body>
</html>
